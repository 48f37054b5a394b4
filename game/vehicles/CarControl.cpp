/*
 * Turns player input into forces on a 3D car at each physics step. The horizontal axis sets one
 * shared motor on both wheel hinges and a torque on the body, while holding "Fire1" adds the spin
 * that rightingSpin() computes from the car's tilt.
 */
#include "game/vehicles/CarControl.h"

#include <cmath>

#include "engine/physics3d/HingeJoint3D.h"
#include "engine/physics3d/RigidBody3D.h"

namespace game {

using namespace engine;

void CarControl::fields(FieldList<CarControl>& f) {
    f.ref("RightWheel", &CarControl::RightWheel).ref("LeftWheel", &CarControl::LeftWheel);
}

// A low centre of mass keeps the car on its wheels over the ramps.
void CarControl::onStart() {
    if (RigidBody3D* body = get<RigidBody3D>()) body->setCenterOfMass(body->centerOfMass() - Vec3(0, 1, 0));
}

HingeJoint3D* CarControl::hinge(const Ref<Object>& wheel) const {
    Object* o = wheel.get();
    return o ? o->get<HingeJoint3D>() : nullptr;
}

float CarControl::rightingSpin(float zDegrees) {
    // The signed shortest turn from the body's angle back to level, in (-180, 180].
    float a = -std::remainder(zDegrees, 360.0f);
    // Moves the one excluded end of the range: an angle of 180 gives a = -180, which becomes 180.
    if (a <= -180) a += 360;
    // The cube keeps the sign and grows steeply with the tilt: at 20 degrees a is -20 and the spin
    // -8000, while at 350 degrees a is 10, which gives 0.
    return std::abs(a) > 10 ? a * a * a : 0.0f;
}

void CarControl::onPhysicsStep() {
    const float h = scene().input().axisRaw("Horizontal");
    const bool driving = h != 0;
    HingeJoint3D* left = hinge(LeftWheel);
    HingeJoint3D* right = hinge(RightWheel);
    // Starts from the left hinge's motor, so settings not assigned below keep its values, and the
    // right wheel receives them too.
    JointMotor3D motor = left ? left->motor() : JointMotor3D{};
    motor.force = driving ? 30.0f : 0.0f;
    motor.freeSpin = true;
    motor.targetVelocity = driving ? h * -4000 : 0.0f; // no -0 in the dump
    for (HingeJoint3D* wheel : {left, right}) {
        if (!wheel) continue;
        wheel->setUseMotor(driving);
        wheel->setMotor(motor);
    }
    RigidBody3D* body = get<RigidBody3D>();
    if (!body) return;
    body->addRelativeTorque({0, 0, h * -3000}, ForceMode3D::Force);
    if (scene().input().held("Fire1")) {
        float spin = rightingSpin(transform().rotationZ());
        if (spin != 0) body->addTorque({0, 0, spin}, ForceMode3D::VelocityChange);
    }
}

} // namespace game
