#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// How many fixture pairs of each collider pair touch, in one flat table (open addressing): in a pile,
// pairs begin and end by the thousand per second, and a hash node per pair cost an allocation each.
// Keys are two non-zero numbers (packed handles), smaller first.
class PairCounts2D {
  public:
    // One more touching; returns the count before.
    int add(uint64_t x, uint64_t y);
    // One fewer; returns the count after (the pair is gone at 0), or -1 when it was not there.
    int remove(uint64_t x, uint64_t y);
    size_t size() const { return live_; }

  private:
    struct Slot {
        uint64_t x = 0, y = 0; // x == 0: never used
        int count = 0;         // 0 with x != 0: a pair that ended (probes pass over it)
    };
    static size_t hash(uint64_t x, uint64_t y);
    // The slot holding the pair, or the first free one on its probe path when it is not there.
    size_t probe(uint64_t x, uint64_t y) const;
    void rebuild(size_t capacity);
    std::vector<Slot> slots_;
    size_t live_ = 0, used_ = 0; // pairs held; slots ever filled since the last rebuild
};

} // namespace engine
