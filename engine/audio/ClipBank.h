#pragma once
#include "engine/audio/SoundClip.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Clips by name, shared by every voice that plays them.
class ClipBank {
  public:
    // Every clip the synthesiser makes.
    static ClipBank synthesised();

    // Replaces a clip of the same name.
    void add(std::shared_ptr<const SoundClip> clip);
    // Null, with a logged error that lists the known names, for an unknown name.
    std::shared_ptr<const SoundClip> find(const std::string& name) const;
    bool contains(const std::string& name) const { return clips_.count(name) != 0; }
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

  private:
    std::map<std::string, std::shared_ptr<const SoundClip>> clips_;
};

} // namespace engine
