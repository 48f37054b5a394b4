#pragma once
#include "engine/runtime/Engine.h"
#include "engine/physics2d/Joint2D.h"

namespace engine {
class RigidBody2D;
}

namespace game {

// A computer-driven vehicle, on its body: always on the gas from the first frame, its wheels turning
// the other way from the player's, so it comes toward the player.
class carControllerAi : public engine::Component {
  public:
    engine::Ref<engine::WheelJoint2D> frontwheel;
    engine::Ref<engine::WheelJoint2D> backwheel;
    // Its own motors, written to the joints whole and never read back.
    engine::JointMotor2D motorFront{0, 0};
    engine::JointMotor2D motorBack{0, 0};
    float speedF = 100; // ceiling of the gas ramp
    float torqueF = 240;
    float stepSpeed = 4;
    float curSpeed = 0;
    bool TractionFront = true;
    bool TractionBack = true;

    static constexpr float kFallbackTorqueF = 240;
    static constexpr float kFallbackStepSpeed = 4;

    static void fields(engine::FieldList<carControllerAi>& f);

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(const engine::Contact2D& contact) override;
    void onTriggerStay(const engine::Contact2D& contact) override;

  private:
    engine::Ref<engine::RigidBody2D> _body;
};

} // namespace game
