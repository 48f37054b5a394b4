/*
 * Drives a computer-controlled car through its wheel joints and keeps its content drivable. The
 * checks registered with the fields report or repair values that could not work. Each frame then
 * feeds the one curSpeed and each driven wheel's own motor to rampWheel, and writes the motor to
 * that wheel's joint. Triggers act beside the ramp: one stops the follow camera at the finish, the
 * other pushes the body that onStart looked up.
 */
#include "game/vehicles/carControllerAi.h"

#include <optional>
#include <sstream>

#include "engine/physics2d/Physics2D.h"
#include "game/scenery/Camera2DFollow.h"
#include "game/vehicles/GasRamp.h"
#include "game/vehicles/Nitro.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {

// Checked once the references are resolved: a car without one of its joints drives on the other, or
// stands where the level put it.
std::optional<engine::ContentFix> needsJoint(const engine::Ref<engine::WheelJoint2D>& joint, const char* field,
                                             bool driven) {
    // An empty joint matters only while its traction flag is set, so a car driven on one axle may
    // leave the other joint unset. Nothing is changed here, only reported.
    if (joint || !driven) return std::nullopt;
    return engine::ContentFix{std::string("carControllerAi.") + field,
                              "no wheel joint to drive; set it to the WheelJoint2D of a wheel's axle or clear "
                              "the traction flag"};
}

} // namespace

void carControllerAi::fields(engine::FieldList<carControllerAi>& f) {
    f.ref("frontwheel", &carControllerAi::frontwheel)
        .ref("backwheel", &carControllerAi::backwheel)
        .add("motorFront", &carControllerAi::motorFront)
        .add("motorBack", &carControllerAi::motorBack)
        .add("speedF", &carControllerAi::speedF)
        .add("torqueF", &carControllerAi::torqueF)
        .add("stepSpeed", &carControllerAi::stepSpeed)
        .add("curSpeed", &carControllerAi::curSpeed)
        .add("TractionFront", &carControllerAi::TractionFront)
        .add("TractionBack", &carControllerAi::TractionBack);
    f.check([](carControllerAi& c) { return needsJoint(c.frontwheel, "frontwheel", c.TractionFront); });
    f.check([](carControllerAi& c) { return needsJoint(c.backwheel, "backwheel", c.TractionBack); });
    f.check([](carControllerAi& c) {
        return engine::requireAbove("carControllerAi.torqueF", c.torqueF, 0, kFallbackTorqueF,
                                    "the wheel motors need a positive torque to drive");
    });
    f.check([](carControllerAi& c) {
        return engine::requireAbove("carControllerAi.stepSpeed", c.stepSpeed, 0, kFallbackStepSpeed,
                                    "the gas ramp needs a positive step");
    });
    // Unlike the joint checks, this one repairs the component itself. Its loop steps down by
    // stepSpeed and so relies on a positive step, which the check registered just above demands.
    f.check([](carControllerAi& c) -> std::optional<engine::ContentFix> {
        // Captures c by reference and starts a fresh ramp, so each call gives the settled speed
        // for the ceiling as it stands then.
        auto settled = [&c] {
            SettledRamp r;
            r.settle(c.stepSpeed, c.speedF, c.TractionFront, c.TractionBack);
            return r.speed();
        };
        // Both are kept from before the loop, because the message reports the original ceiling and
        // speed after c.speedF has been lowered.
        const float asked = c.speedF, speed = settled();
        if (speed <= carController::kMaxWheelSpeed) return std::nullopt;
        while (c.speedF > 0 && settled() > carController::kMaxWheelSpeed) c.speedF -= c.stepSpeed;
        std::ostringstream s;
        s << "the gas ramp settles the wheels at " << speed << " deg/s, beyond the " << carController::kMaxWheelSpeed
          << " deg/s a physics step can turn them; ceiling " << asked << " lowered to " << c.speedF;
        return engine::ContentFix{"carControllerAi.speedF", s.str()};
    });
}

void carControllerAi::onStart() { _body = get<engine::RigidBody2D>(); }

void carControllerAi::onFrame() {
    // The player's ramp with the sign turned: the motor speeds grow positive, driving toward -x.
    if (TractionFront && rampWheel(curSpeed, motorFront, stepSpeed, speedF, torqueF, +1) && frontwheel)
        frontwheel->setMotor(motorFront);
    // The joint is tested last, so rampWheel runs for a driven wheel even when its joint is
    // missing.
    if (TractionBack && rampWheel(curSpeed, motorBack, stepSpeed, speedF, torqueF, +1) && backwheel)
        backwheel->setMotor(motorBack);
}

void carControllerAi::onTriggerBegin(const engine::Contact2D& contact) {
    if (!contact.otherObject || !contact.other().compareTag("Finish")) return;
    if (auto* camera = scene().find<Camera2DFollow>()) camera->setEnabled(false);
}

void carControllerAi::onTriggerStay(const engine::Contact2D& contact) {
    // Without a body from onStart there is nothing to push. The force lies along x alone, with the
    // sign of the zone's speed, and is added again on each call while the car stays inside.
    if (!contact.otherObject || !contact.other().compareTag("Nitro") || !_body) return;
    // Unlike the player's vehicle, not scaled by the mass.
    if (const Nitro* zone = contact.other().get<Nitro>()) _body->addForce({zone->speed, 0});
}

} // namespace game
