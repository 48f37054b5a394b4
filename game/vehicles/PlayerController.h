#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

// A plain drive for a vehicle with any number of wheels: one speed that the gas and the brake (or the
// keyboard's horizontal axis) raise and lower, written to every wheel motor. A positive speed is
// forward, so the wheels' joints are set the way round that turns them clockwise for it.
class PlayerController : public engine::Component {
  public:
    // Objects that each carry the motor joint of one wheel.
    std::vector<engine::Ref<engine::Object>> _wheels;
    float currentSpeed = 0; // deg/s, as commanded
    float maxSpeed = 600;   // the gas raises the speed only below this
    // Escape (the back key) reloads the scene; off where the scene gives Escape its own meaning (the
    // match pauses on it, and a reload there would throw the run away).
    bool reloadOnEscape = true;

    static constexpr float kCoastLoss = 10;
    static constexpr float kGasStep = 15;
    static constexpr float kBrakeStep = 15;

    static void fields(engine::FieldList<PlayerController>& f);

    void onStart() override;
    void onFrame() override;

    // Sets every wheel's motor speed to `speed`, keeping its torque.
    void GoWheels(float speed);
};

} // namespace game
