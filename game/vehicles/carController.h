#pragma once
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/RigidBody2D.h"
#include "game/vehicles/TouchSet.h"

namespace engine {
class RigidBody2D;
class SoundSource;
} // namespace engine

namespace game {

class Chassis;
class ChassisConnect;
class IGameManager;

// The player's vehicle, on its body: buttons to wheel motors, the start and the end of the run, the
// nitro push, replacing the vehicle, flight time and the engine pitch.
class carController : public engine::Component {
  public:
    engine::Ref<engine::WheelJoint2D> frontwheel;
    engine::Ref<engine::WheelJoint2D> backwheel;
    // The controller's own motors, written to the joints whole and never read back, so their speeds
    // carry over from frame to frame and from press to press.
    engine::JointMotor2D motorFront{0, 0};
    engine::JointMotor2D motorBack{0, 0};
    float speedF = 152;  // ceiling of the gas ramp
    // The brake sets the motors to -speedB; since a negative motor speed drives forward, a negative
    // speedB backs the vehicle up.
    float speedB = -610;
    float torqueF = 240;
    float torqueB = 400;
    float stepSpeed = 6; // added to curSpeed per frame and driven wheel
    float curSpeed = 0;
    bool TractionFront = true;
    bool TractionBack = true;
    engine::Ref<engine::RigidBody2D> _body;
    engine::Ref<engine::SoundSource> _audio;
    engine::Ref<IGameManager> _iManager;
    bool isFire = false;
    bool isNitro = false;
    bool isFly = false;
    // Ground sensors, depth-first in the vehicle; the first two count.
    std::vector<engine::Ref<ChassisConnect>> _chassis;
    bool _onGround = false;
    // Flight time counts only once the vehicle has stood on both sensors with its body clear.
    bool touchGround = false;
    float _pitch = 0;
    float tmpTimer = 0;

    static constexpr float kEngineVolume = 0.5f;
    static constexpr float kPitchPerSquaredSpeed = 0.0001f;
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 2.0f;
    // Flights up to this long (game seconds) score nothing.
    static constexpr float kFlightGrace = 0.5f;
    static constexpr float kTurnLift = 5;
    static constexpr float kNitroPush = 1000;
    static constexpr float kNitroStep = 500;
    static constexpr float kNitroCeilingBoost = 1000;
    // The physics turns a body at most a quarter turn per 0.02 s step (4500 deg/s); wheel motors stay
    // below that with a margin.
    static constexpr float kMaxWheelSpeed = 4000;
    // What content that cannot drive gets instead (the buggy's values).
    static constexpr float kFallbackTorqueF = 240;
    static constexpr float kFallbackTorqueB = 400;
    static constexpr float kFallbackStepSpeed = 6;

    static void fields(engine::FieldList<carController>& f);

    void onStart() override;
    void onEnable() override;
    void onFrame() override;
    void onContactBegin(const engine::Contact2D& contact) override;
    void onContactEnd(const engine::Contact2D& contact) override;
    void onTriggerBegin(const engine::Contact2D& contact) override;
    void onTriggerStay(const engine::Contact2D& contact) override;

    // Ends the run and banks its points; nothing once the run has ended.
    void Finish();
    // The wheel-motor speed (deg/s, as a magnitude) that holding the gas from rest settles at and, on a
    // nitro vehicle, holding "Boom" after it.
    float settledGasSpeed() const;

  private:
    bool sensorOnGround(size_t i) const;
    // Resting on anything solid with any part: a vehicle lying on a fallen figure is not in the air.
    bool supported();
    void trackFlight();
    void setEnginePitch();
    void replaceVehicle();
    void drive();
    void gasRamp(float step, float ceiling);
    void applyRunState();

    TouchSet _touching;
    std::vector<engine::Ref<Chassis>> _parts;
};

} // namespace game
