#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Names one use of a pooled source; it reads as gone once the source was released or taken by a
// more important sound, and a reused slot never brings an old handle back.
struct SourceHandle {
    int slot = -1;
    std::uint32_t generation = 0;
};

// A fixed set of OpenAL sources on the current context. Sources are taken only for as long as they
// sound: a finished one-shot frees its source by itself. When all are busy, the least important
// sound is cut (priority: lower number = more important; ties cut the oldest).
class SourcePool {
  public:
    explicit SourcePool(int count);
    ~SourcePool();
    SourcePool(const SourcePool&) = delete;
    SourcePool& operator=(const SourcePool&) = delete;

    // An idle source, or one taken from a sound no more important than `priority`; an empty handle
    // when every busy source is more important.
    SourceHandle acquire(int priority);
    // Stops the source and gives it back; harmless on a handle that is already gone.
    void release(SourceHandle handle);

    // 0 when the handle is gone.
    unsigned source(SourceHandle handle) const;
    bool isPlaying(SourceHandle handle) const;
    void setPriority(SourceHandle handle, int priority);

    // Takes `buffer` off every source so that it can be deleted.
    void detachBuffer(unsigned buffer);

    int size() const { return static_cast<int>(slots_.size()); }
    int busyCount() const;

  private:
    struct Slot {
        unsigned source = 0;
        std::uint32_t generation = 0;
        int priority = 0;
        std::uint64_t startOrder = 0;
        bool claimed = false;
    };

    bool sounding(const Slot& slot) const;
    const Slot* live(SourceHandle handle) const;
    void free(Slot& slot);

    std::vector<Slot> slots_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace engine
