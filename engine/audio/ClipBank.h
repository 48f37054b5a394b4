#pragma once
#include "engine/audio/SoundClip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Clips by name, shared by every voice that plays them. A clip may be registered by name with the
// function that makes it: it is made the first time it is found, so a run pays only for the sounds
// it plays.
class ClipBank {
  public:
    using Maker = std::function<std::shared_ptr<const SoundClip>()>;

    // Every clip the synthesiser makes, each made on first use and then shared by every bank in the
    // process.
    static ClipBank synthesised();

    // Replaces a clip of the same name.
    void add(std::shared_ptr<const SoundClip> clip);
    void addLazy(const std::string& name, Maker make);
    // Null, with a logged error that lists the known names, for an unknown name.
    std::shared_ptr<const SoundClip> find(const std::string& name) const;
    bool contains(const std::string& name) const { return clips_.count(name) != 0; }
    // Whether the clip has been made (always, for one added as a clip).
    bool made(const std::string& name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

  private:
    struct Entry {
        mutable std::shared_ptr<const SoundClip> clip;
        Maker make;
    };
    std::map<std::string, Entry> clips_;
};

} // namespace engine
