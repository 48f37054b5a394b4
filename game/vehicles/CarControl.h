#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class HingeJoint3D;
class RigidBody3D;
} // namespace engine

namespace game {

// The keyboard car of the 3D sample: both wheel hinges driven from the raw "Horizontal" axis, a
// tilting torque on the body, and "Fire1" to right a car that has tipped over. On the car's body.
class CarControl : public engine::Component {
  public:
    engine::Ref<engine::Object> RightWheel;
    engine::Ref<engine::Object> LeftWheel;

    static void fields(engine::FieldList<CarControl>& f);

    void onStart() override;
    void onPhysicsStep() override;

    // The righting spin (deg/s about world z) for a body at `zDegrees`: none within 10 degrees.
    static float rightingSpin(float zDegrees);

  private:
    engine::HingeJoint3D* hinge(const engine::Ref<engine::Object>& wheel) const;
};

} // namespace game
