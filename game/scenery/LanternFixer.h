#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Holds a lantern steady on a moving carrier: it keeps its place relative to its parent and its
// depth in the world, and turns only about the viewing axis, as `DirectionTarget` turns.
class LanternFixer : public engine::Component {
  public:
    engine::Ref<engine::Transform> DirectionTarget;
    engine::Vec3 mInitLocalPos{0, 0, 0};
    float mInitZ = 0;
    engine::Vec3 mInitAngleDelta{0, 0, 0}; // degrees; only z is used

    static void fields(engine::FieldList<LanternFixer>& f);

    void onStart() override;
    void onFrame() override;
};

// Euler angles of a rotation in degrees, x and y first, as the lantern reads them.
engine::Vec3 eulerDegrees(const engine::Quat& q);
engine::Quat fromEulerDegrees(engine::Vec3 degrees);

} // namespace game
