#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Pulls its object (a camera) 30 % of the way to `FocusTarget` in x and y every frame, whatever the
// frame's length, keeping its own depth.
class CameraFocus : public engine::Component {
  public:
    engine::Ref<engine::Transform> FocusTarget;

    static constexpr float kPull = 0.3f;

    static void fields(engine::FieldList<CameraFocus>& f);

    void onStart() override;
    void onFrame() override;
};

} // namespace game
