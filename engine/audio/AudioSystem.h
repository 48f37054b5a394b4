#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;
class AudioService;
class SoundClip;
class SoundSource;

// A scene's access to the program's sound. Each frame, after the components' onFrame, it hands the
// fields of its enabled sources to their voices (so a pitch set in onFrame is heard in that frame) and
// lets a loopback device mix the frame's real time.
class AudioSystem : public SceneSystem {
  public:
    explicit AudioSystem(Scene& scene);

    // Null when the program has no sound device.
    AudioDevice* device() const;
    // Null, with a logged error naming `where` and the known clips, for an unknown name; null without
    // a word for an empty one.
    std::shared_ptr<const SoundClip> clip(const ClipRef& ref, const std::string& where) const;
    // The same check without making the clip: false, with the same logged error, for an unknown name.
    bool knows(const ClipRef& ref, const std::string& where) const;

    // Enabled sources only; SoundSource calls these from onEnable and onDisable.
    void add(SoundSource& source);
    void remove(SoundSource& source);

    void lateFrame() override;

  private:
    AudioService& service_;
    std::vector<Ref<SoundSource>> sources_;
};

} // namespace engine
