/*
 * Keeps one commanded speed and writes it to every wheel motor once per frame. onFrame first takes
 * off the coasting loss, then applies gas and brake, and ends in GoWheels, the one place that
 * touches the joints. The checks in fields report wheels without a motor and bring maxSpeed into a
 * usable range.
 */
#include "game/vehicles/PlayerController.h"

#include <optional>

#include "engine/physics2d/Joint2D.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {

// Gives null both for an empty reference and for an object without a motor joint, so callers test
// once.
engine::MotorJoint2D* wheelMotor(const engine::Ref<engine::Object>& wheel) {
    return wheel ? wheel->get<engine::MotorJoint2D>() : nullptr;
}

} // namespace

void PlayerController::fields(engine::FieldList<PlayerController>& f) {
    f.ref("_wheels", &PlayerController::_wheels)
        .add("currentSpeed", &PlayerController::currentSpeed)
        .add("maxSpeed", &PlayerController::maxSpeed);
    f.method("GoWheels", &PlayerController::GoWheels);
    // Checked once the references are resolved; wheels without a joint are skipped, the rest drive.
    f.check([](PlayerController& c) -> std::optional<engine::ContentFix> {
        if (c._wheels.empty())
            return engine::ContentFix{"PlayerController._wheels",
                                      "no wheels to drive; list the objects that carry the wheels' motor joints"};
        // Returns at the first wheel without a motor, so later ones are not named in the same
        // report.
        for (size_t i = 0; i < c._wheels.size(); ++i)
            if (!wheelMotor(c._wheels[i]))
                return engine::ContentFix{"PlayerController._wheels[" + std::to_string(i) + "]",
                                          "has no wheel or hinge joint with a motor; that wheel is not driven"};
        return std::nullopt;
    });
    f.check([](PlayerController& c) {
        return engine::requireAbove("PlayerController.maxSpeed", c.maxSpeed, 0, carController::kMaxWheelSpeed / 4,
                                    "the gas raises the speed only below maxSpeed");
    });
    f.check([](PlayerController& c) -> std::optional<engine::ContentFix> {
        // The gas settles a step above the ceiling; keep that under what a physics step can turn.
        const float top = carController::kMaxWheelSpeed - 2 * kGasStep;
        // The limit is 4000 - 2 * 15 = 3970.
        if (c.maxSpeed <= top) return std::nullopt;
        const float asked = c.maxSpeed;
        c.maxSpeed = top;
        return engine::ContentFix{"PlayerController.maxSpeed",
                                  "the wheels would turn beyond " + std::to_string(int(carController::kMaxWheelSpeed)) +
                                      " deg/s, more than a physics step can turn them; " + std::to_string(int(asked)) +
                                      " lowered to " + std::to_string(int(top))};
    });
    // After the vehicle's own controller, when both sit on one vehicle: the wheels carry this speed.
    f.order(10);
}

// Discards any stored speed and writes 0, so motors that were set turning start at rest.
void PlayerController::onStart() {
    currentSpeed = 0;
    GoWheels(0);
}

void PlayerController::onFrame() {
    engine::Input& input = runtime().input();
    if (currentSpeed > 0) currentSpeed -= kCoastLoss;
    if (input.keyPressed("Escape") && runtime().sceneIndex() >= 0) runtime().loadScene(runtime().sceneIndex());
    const float h = input.axis("Horizontal");
    // Coasting has already taken 10, so held gas gains 5 per frame. With maxSpeed 600 it ends up
    // cycling through 600, 605 and 610.
    if ((input.held("Jump") || h > 0) && currentSpeed < maxSpeed) currentSpeed += kGasStep;
    // The test allows one step below zero, so the speed never falls under -15; from 0 a held brake
    // gives -15 and stays there.
    if ((input.held("Brake") || h < 0) && currentSpeed >= 0) currentSpeed -= kBrakeStep;
    GoWheels(currentSpeed);
}

void PlayerController::GoWheels(float speed) {
    for (auto& wheel : _wheels)
        if (engine::MotorJoint2D* joint = wheelMotor(wheel)) {
            engine::JointMotor2D m = joint->motor();
            m.motorSpeed = speed;
            joint->setMotor(m);
        }
}

} // namespace game
