#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Slides its object along `direction` every frame at `speed` times the curve's factor. The factor is
// read at the frame's duration, not at the time since the start: a flat curve gives a constant speed.
class Mover : public engine::Component {
  public:
    float speed = 0; // world units per second of game time
    engine::Curve _curve;
    engine::Vec3 direction{0, 0, 0}; // only its direction counts; zero stands still

    static void fields(engine::FieldList<Mover>& f);

    void onStart() override;
    void onFrame() override;
};

} // namespace game
