#pragma once
#include <optional>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {
class SoundSource;
}

namespace game {

// The figures' cries and the explosion sound of the scene.
class SoundManager : public engine::Component {
  public:
    std::vector<engine::ClipRef> _audioCry;
    engine::ClipRef _boom;

    static void fields(engine::FieldList<SoundManager>& f);

    // Plays a random cry on `_audio`, cutting off what it plays; with no cries (or no source) nothing.
    void PlayCry(engine::SoundSource* _audio);

    // Uniform over the cries; none for an empty list.
    std::optional<size_t> pickCry();

  private:
    bool _warnedNoCries = false;
};

} // namespace game
