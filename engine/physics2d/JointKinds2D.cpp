// The Box2D joint behind each joint kind. Body A is the connected body (or the world) and body B this
// one, except for the wheel joint, whose body A is the chassis on this object and body B the wheel.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Joint2D.h"

namespace engine {

namespace {

template <class Def> void anchorsOtherToSelf(Def& d, const auto& frame) {
    d.bodyA = frame.other;
    d.bodyB = frame.self;
    d.localAnchorA = frame.other->GetLocalPoint(toB2(frame.otherWorldAnchor));
    d.localAnchorB = frame.self->GetLocalPoint(toB2(frame.worldAnchor));
}

b2Vec2 direction(float degrees) { return b2Vec2(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)); }

} // namespace

// ---- hinge ----

void HingeJoint2D::fields(FieldList<HingeJoint2D>& f) {
    using J = HingeJoint2D;
    f.base<Joint2D>();
    f.prop<bool>(
        "useLimits", [](const J& j) { return j.useLimits_; }, [](J& j, const bool& v) { j.setUseLimits(v); });
    f.prop<float>(
        "lowerAngle", [](const J& j) { return j.lowerAngle_; },
        [](J& j, const float& v) { j.setLimits(v, j.upperAngle_); });
    f.prop<float>(
        "upperAngle", [](const J& j) { return j.upperAngle_; },
        [](J& j, const float& v) { j.setLimits(j.lowerAngle_, v); });
    f.prop<bool>(
        "useMotor", [](const J& j) { return j.useMotor_; }, [](J& j, const bool& v) { j.setUseMotor(v); });
    // Loading a motor does not switch it on; only setMotor does.
    f.prop<JointMotor2D>(
        "motor", [](const J& j) { return j.motor_; },
        [](J& j, const JointMotor2D& v) {
            j.motor_ = v;
            j.applyLive();
        });
}

void HingeJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    applyLive();
}

void HingeJoint2D::setLimits(float lowerDeg, float upperDeg) {
    lowerAngle_ = lowerDeg;
    upperAngle_ = upperDeg;
    applyLive();
}

void HingeJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    applyLive();
}

void HingeJoint2D::setMotor(JointMotor2D m) {
    motor_ = m;
    useMotor_ = true;
    applyLive();
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0;
}

float HingeJoint2D::jointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRad2Deg : 0;
}

b2Joint* HingeJoint2D::makeJoint(b2World& world, const Frame& frame) {
    b2RevoluteJointDef d;
    anchorsOtherToSelf(d, frame);
    d.referenceAngle = frame.self->GetAngle() - frame.other->GetAngle();
    d.collideConnected = enableCollision();
    d.enableLimit = useLimits_;
    d.lowerAngle = std::min(lowerAngle_, upperAngle_) * kDeg2Rad;
    d.upperAngle = std::max(lowerAngle_, upperAngle_) * kDeg2Rad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motor_.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = motor_.maxMotorTorque;
    return world.CreateJoint(&d);
}

void HingeJoint2D::applyLive() {
    if (!joint_) return;
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    j->EnableLimit(useLimits_);
    j->SetLimits(std::min(lowerAngle_, upperAngle_) * kDeg2Rad,
                 std::max(lowerAngle_, upperAngle_) * kDeg2Rad);
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
}

// ---- wheel ----

void WheelJoint2D::fields(FieldList<WheelJoint2D>& f) {
    using J = WheelJoint2D;
    f.base<Joint2D>();
    f.prop<bool>(
        "useMotor", [](const J& j) { return j.useMotor_; }, [](J& j, const bool& v) { j.setUseMotor(v); });
    f.prop<JointMotor2D>(
        "motor", [](const J& j) { return j.motor_; },
        [](J& j, const JointMotor2D& v) {
            j.motor_ = v;
            j.applyLive();
        });
    f.prop<JointSuspension2D>(
        "suspension", [](const J& j) { return j.suspension_; },
        [](J& j, const JointSuspension2D& v) { j.setSuspension(v); });
}

void WheelJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    applyLive();
}

void WheelJoint2D::setMotor(JointMotor2D m) {
    motor_ = m;
    useMotor_ = true;
    applyLive();
}

void WheelJoint2D::setSuspension(JointSuspension2D s) {
    bool axisMoved = s.angle != suspension_.angle;
    suspension_ = s;
    if (axisMoved && joint_)
        rebuild();
    else
        applyLive();
}

float WheelJoint2D::jointSpeed() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointAngularSpeed() * kRad2Deg : 0;
}

b2Joint* WheelJoint2D::makeJoint(b2World& world, const Frame& frame) {
    b2WheelJointDef d;
    d.bodyA = frame.self;
    d.bodyB = frame.other;
    d.localAnchorA = frame.self->GetLocalPoint(toB2(frame.worldAnchor));
    d.localAnchorB = frame.other->GetLocalPoint(toB2(frame.otherWorldAnchor));
    d.localAxisA = frame.self->GetLocalVector(direction(suspension_.angle));
    d.collideConnected = enableCollision();
    d.enableMotor = useMotor_;
    d.motorSpeed = motor_.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = motor_.maxMotorTorque;
    b2Joint* j = world.CreateJoint(&d);
    joint_ = j;
    applyLive();
    return j;
}

void WheelJoint2D::applyLive() {
    if (!joint_) return;
    auto* j = static_cast<b2WheelJoint*>(joint_);
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
    if (suspension_.frequency > 0) {
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, j->GetBodyA(),
                          j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        j->EnableLimit(false);
    } else {
        // No spring: the wheel is held at its anchor.
        j->SetStiffness(0);
        j->SetDamping(0);
        j->SetLimits(0, 0);
        j->EnableLimit(true);
    }
}

// ---- slider ----

void SliderJoint2D::fields(FieldList<SliderJoint2D>& f) {
    using J = SliderJoint2D;
    f.base<Joint2D>();
    f.prop<float>(
        "angle", [](const J& j) { return j.angle_; }, [](J& j, const float& v) { j.setAngle(v); });
    f.prop<bool>(
        "useLimits", [](const J& j) { return j.useLimits_; }, [](J& j, const bool& v) { j.setUseLimits(v); });
    f.prop<float>(
        "lowerTranslation", [](const J& j) { return j.lowerTranslation_; },
        [](J& j, const float& v) { j.setLimits(v, j.upperTranslation_); });
    f.prop<float>(
        "upperTranslation", [](const J& j) { return j.upperTranslation_; },
        [](J& j, const float& v) { j.setLimits(j.lowerTranslation_, v); });
    f.prop<bool>(
        "useMotor", [](const J& j) { return j.useMotor_; }, [](J& j, const bool& v) { j.setUseMotor(v); });
    f.prop<JointMotor2D>(
        "motor", [](const J& j) { return j.motor_; },
        [](J& j, const JointMotor2D& v) {
            j.motor_ = v;
            j.applyLive();
        });
}

void SliderJoint2D::setAngle(float deg) {
    angle_ = deg;
    if (joint_) rebuild();
}

void SliderJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    applyLive();
}

void SliderJoint2D::setLimits(float lower, float upper) {
    lowerTranslation_ = lower;
    upperTranslation_ = upper;
    applyLive();
}

void SliderJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    applyLive();
}

void SliderJoint2D::setMotor(JointMotor2D m) {
    motor_ = m;
    useMotor_ = true;
    applyLive();
}

float SliderJoint2D::jointTranslation() const {
    return joint_ ? static_cast<b2PrismaticJoint*>(joint_)->GetJointTranslation() : 0;
}

float SliderJoint2D::jointSpeed() const {
    return joint_ ? static_cast<b2PrismaticJoint*>(joint_)->GetJointSpeed() : 0;
}

b2Joint* SliderJoint2D::makeJoint(b2World& world, const Frame& frame) {
    b2PrismaticJointDef d;
    anchorsOtherToSelf(d, frame);
    d.localAxisA = frame.other->GetLocalVector(direction(angle_));
    d.referenceAngle = frame.self->GetAngle() - frame.other->GetAngle();
    d.collideConnected = enableCollision();
    d.enableLimit = useLimits_;
    d.lowerTranslation = std::min(lowerTranslation_, upperTranslation_);
    d.upperTranslation = std::max(lowerTranslation_, upperTranslation_);
    d.enableMotor = useMotor_;
    d.motorSpeed = motor_.motorSpeed;
    d.maxMotorForce = motor_.maxMotorTorque;
    return world.CreateJoint(&d);
}

void SliderJoint2D::applyLive() {
    if (!joint_) return;
    auto* j = static_cast<b2PrismaticJoint*>(joint_);
    j->EnableLimit(useLimits_);
    j->SetLimits(std::min(lowerTranslation_, upperTranslation_),
                 std::max(lowerTranslation_, upperTranslation_));
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed);
    j->SetMaxMotorForce(motor_.maxMotorTorque);
}

// ---- fixed ----

void FixedJoint2D::fields(FieldList<FixedJoint2D>& f) {
    f.base<Joint2D>();
    f.add("dampingRatio", &FixedJoint2D::dampingRatio_);
    f.add("frequency", &FixedJoint2D::frequency_);
}

void FixedJoint2D::setSpring(float frequency, float dampingRatio) {
    frequency_ = frequency;
    dampingRatio_ = dampingRatio;
    if (joint_) rebuild();
}

b2Joint* FixedJoint2D::makeJoint(b2World& world, const Frame& frame) {
    b2WeldJointDef d;
    anchorsOtherToSelf(d, frame);
    d.referenceAngle = frame.self->GetAngle() - frame.other->GetAngle();
    d.collideConnected = enableCollision();
    if (frequency_ > 0)
        b2AngularStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, d.bodyA, d.bodyB);
    return world.CreateJoint(&d);
}

// ---- distance ----

void DistanceJoint2D::fields(FieldList<DistanceJoint2D>& f) {
    using J = DistanceJoint2D;
    f.base<Joint2D>();
    f.prop<float>(
        "distance", [](const J& j) { return j.distance_; }, [](J& j, const float& v) { j.setDistance(v); });
    f.add("autoConfigureDistance", &J::autoConfigureDistance_);
    f.prop<bool>(
        "maxDistanceOnly", [](const J& j) { return j.maxDistanceOnly_; },
        [](J& j, const bool& v) { j.setMaxDistanceOnly(v); });
}

void DistanceJoint2D::setDistance(float d) {
    distance_ = d;
    applyLive();
}

void DistanceJoint2D::setMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    applyLive();
}

b2Joint* DistanceJoint2D::makeJoint(b2World& world, const Frame& frame) {
    if (autoConfigureDistance_) distance_ = glm::distance(frame.worldAnchor, frame.otherWorldAnchor);
    b2DistanceJointDef d;
    anchorsOtherToSelf(d, frame);
    d.collideConnected = enableCollision();
    d.length = std::max(distance_, b2_linearSlop);
    d.maxLength = d.length;
    d.minLength = maxDistanceOnly_ ? 0 : d.length;
    d.stiffness = 0;
    d.damping = 0;
    return world.CreateJoint(&d);
}

void DistanceJoint2D::applyLive() {
    if (!joint_) return;
    auto* j = static_cast<b2DistanceJoint*>(joint_);
    float length = std::max(distance_, b2_linearSlop);
    // Box2D clamps each bound against the other: open the range before narrowing it.
    j->SetMinLength(0);
    j->SetLength(length);
    j->SetMaxLength(length);
    j->SetMinLength(maxDistanceOnly_ ? 0 : length);
}

} // namespace engine
