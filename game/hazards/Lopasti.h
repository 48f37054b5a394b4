#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Blades that turn clockwise at a steady rate of game time. The turn is written to the transform,
// so the blades keep their pace whatever they hit.
class Lopasti : public engine::Component {
  public:
    static constexpr float kDegreesPerSecond = -250;

    void onFrame() override;
};

} // namespace game
