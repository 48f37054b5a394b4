#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class Vignette;
} // namespace engine

namespace game {

class IGameManager;

// Marks slow motion on screen: while the match runs slowed, the picture's edges close in (the
// camera's vignette) and a label shows the game speed ("×0.3"). On the camera's object; eases in
// and out in real time.
class SlowMoCue : public engine::Component {
  public:
    float intensity = 0.3f;    // vignette at full slow motion
    float easeSpeed = 5;       // vignette units per second of real time
    engine::Ref<engine::Object> _label; // a text shown while slowed, or none

    static void fields(engine::FieldList<SlowMoCue>& f);

    void onStart() override;
    void onFrame() override;

  private:
    engine::Ref<engine::Vignette> _vignette;
    engine::Ref<IGameManager> _iManager;
};

} // namespace game
