#pragma once
#include <algorithm>
#include <cmath>

#include "engine/physics2d/Joint2D.h"

namespace game {

// The gas ramp's rule for one driven wheel: while `cur` is below `ceiling`, it grows by `step` and the
// motor speed moves by the grown `cur` in `direction` (-1 forward for the player, +1 for oncoming cars).
// Returns whether the motor changed and must be written to its joint.
inline bool rampWheel(float& cur, engine::JointMotor2D& motor, float step, float ceiling, float torque,
                      float direction) {
    if (cur >= ceiling) return false;
    cur += step;
    motor = {motor.motorSpeed + direction * cur, torque};
    return true;
}

// The ramp held from rest until it stops changing: the speeds the wheels settle at.
struct SettledRamp {
    float cur = 0;
    engine::JointMotor2D front{0, 0}, back{0, 0};
    void settle(float step, float ceiling, bool tractionFront, bool tractionBack) {
        if (step <= 0) return;
        for (int frame = 0; frame < 100000; ++frame) {
            bool moved = false;
            if (tractionFront) moved |= rampWheel(cur, front, step, ceiling, 0, -1);
            if (tractionBack) moved |= rampWheel(cur, back, step, ceiling, 0, -1);
            if (!moved) return;
        }
    }
    float speed() const { return std::max(std::fabs(front.motorSpeed), std::fabs(back.motorSpeed)); }
};

} // namespace game
