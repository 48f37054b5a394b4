#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// Clip files by content name ("anim/hero.json"), read once per run and shared by every player.
class ClipLibrary : public Service {
  public:
    static ClipLibrary& of(Runtime& runtime);
    explicit ClipLibrary(Runtime& runtime) : runtime_(runtime) {}

    struct Entry {
        std::shared_ptr<const ClipSet> clips; // never null; empty when the file failed
        std::string error;                    // why it failed, naming the file; empty when it loaded
    };
    // A missing or broken file gives an empty set and the reason, which stays the same for the run.
    const Entry& get(const std::string& name);
    // An in-memory clip file under `name` (tests and generated content); a broken text gives its error.
    const Entry& add(const std::string& name, const std::string& jsonText);

  private:
    Runtime& runtime_;
    std::map<std::string, Entry> files_;
};

} // namespace engine
