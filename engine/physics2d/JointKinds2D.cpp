// The Box2D joint behind each joint kind. Body A is the connected body (or the world) and body B this
// one, except for the wheel joint, whose body A is the chassis on this object and body B the wheel.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Joint2D.h"

namespace engine {

namespace {

// Makes the connected body A and this one B, so Box2D's angles and translations read as this body
// relative to the other. The world anchors are converted with the bodies' current transforms,
// which fixes them to each body from then on.
template <class Def> void anchorsOtherToSelf(Def& d, const auto& frame) {
    d.bodyA = frame.other;
    d.bodyB = frame.self;
    d.localAnchorA = frame.other->GetLocalPoint(toB2(frame.otherWorldAnchor));
    d.localAnchorB = frame.self->GetLocalPoint(toB2(frame.worldAnchor));
}

// Unit vector counter-clockwise from +x: 0 gives (1, 0), and 90 gives (0, 1) up to rounding.
b2Vec2 direction(float degrees) { return b2Vec2(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)); }

// Hinge speeds and limits are degrees at the component surface and radians in Box2D; a slider's are
// world units on both sides.
constexpr float kAngular = kDeg2Rad;
constexpr float kLinear = 1;

// Box2D's prismatic joint calls the motor's strength a force.
template <class Def> void motorInto(Def& d, bool on, const JointMotor2D& m, float unit) {
    d.enableMotor = on;
    d.motorSpeed = m.motorSpeed * unit;
    if constexpr (std::is_same_v<Def, b2PrismaticJointDef>)
        d.maxMotorForce = m.maxMotorTorque;
    else
        d.maxMotorTorque = m.maxMotorTorque;
}

// The counterpart of motorInto for a joint that already exists, so a motor can change without a
// rebuild. The unit scales the speed but not the torque: with kAngular, 180 deg/s becomes about
// 3.14 rad/s.
template <class Native> void pushMotor(Native& j, bool on, const JointMotor2D& m, float unit) {
    j.EnableMotor(on);
    j.SetMotorSpeed(m.motorSpeed * unit);
    if constexpr (std::is_same_v<Native, b2PrismaticJoint>)
        j.SetMaxMotorForce(m.maxMotorTorque);
    else
        j.SetMaxMotorTorque(m.maxMotorTorque);
}

// Box2D asserts that low does not exceed high, so callers pass rangeLow and rangeHigh rather than
// the raw bounds.
template <class Native> void pushLimits(Native& j, bool on, float low, float high) {
    j.EnableLimit(on);
    j.SetLimits(low, high);
}

} // namespace

// ---- motor and range, shared ----

template <class J> void MotorJoint2D::motorFields(FieldList<J>& f) {
    f.template prop<bool>(
        "useMotor", [](const J& j) { return j.useMotor_; }, [](J& j, const bool& v) { j.setUseMotor(v); });
    // Goes through loadMotor, not setMotor, so a motor read after "useMotor": false leaves the
    // motor off.
    f.template prop<JointMotor2D>(
        "motor", [](const J& j) { return j.motor_; }, [](J& j, const JointMotor2D& v) { j.loadMotor(v); });
}

void MotorJoint2D::loadMotor(JointMotor2D m) {
    motor_ = m;
    applyLive();
}

void MotorJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    applyLive();
}

void MotorJoint2D::setMotor(JointMotor2D m) {
    motor_ = m;
    useMotor_ = true;
    applyLive();
}

template <class J>
void RangedJoint2D::limitFields(FieldList<J>& f, const char* lowerName, const char* upperName) {
    f.template prop<bool>(
        "useLimits", [](const J& j) { return j.useLimits_; }, [](J& j, const bool& v) { j.setUseLimits(v); });
    // Each bound is loaded with the other left as it stands, so the pair can be reversed for a
    // while: a lower bound of 30 with the upper still 0 acts as 0 to 30 until the upper one
    // arrives.
    f.template prop<float>(
        lowerName, [](const J& j) { return j.lower_; },
        [](J& j, const float& v) { j.setLimits(v, j.upper_); });
    f.template prop<float>(
        upperName, [](const J& j) { return j.upper_; },
        [](J& j, const float& v) { j.setLimits(j.lower_, v); });
}

void RangedJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    applyLive();
}

void RangedJoint2D::setLimits(float lower, float upper) {
    lower_ = lower;
    upper_ = upper;
    applyLive();
}

// Sorts the bounds on reading: lower_ 45 and upper_ -30 give a range of -30 to 45. The fields keep
// what was set, so the subclasses' accessors return the bounds unsorted.
float RangedJoint2D::rangeLow() const { return std::min(lower_, upper_); }
float RangedJoint2D::rangeHigh() const { return std::max(lower_, upper_); }

// ---- hinge ----

void HingeJoint2D::fields(FieldList<HingeJoint2D>& f) {
    f.base<Joint2D>();
    limitFields(f, "lowerAngle", "upperAngle");
    motorFields(f);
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
    // Makes the present pose angle zero: with this body at 1.5 rad and the other at 0.5, the
    // reference is 1. A rebuild takes it afresh, so the limits then count from the new pose.
    d.referenceAngle = frame.self->GetAngle() - frame.other->GetAngle();
    d.collideConnected = enableCollision();
    d.enableLimit = useLimits_;
    d.lowerAngle = rangeLow() * kAngular;
    d.upperAngle = rangeHigh() * kAngular;
    motorInto(d, useMotor_, motor_, kAngular);
    return world.CreateJoint(&d);
}

// Box2D can change a hinge's limits and motor in place, which keeps the reference angle. Setters
// also call this before the joint exists; the values then wait in the fields for makeJoint.
void HingeJoint2D::applyLive() {
    if (!joint_) return;
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    pushLimits(*j, useLimits_, rangeLow() * kAngular, rangeHigh() * kAngular);
    pushMotor(*j, useMotor_, motor_, kAngular);
}

// ---- wheel ----

void WheelJoint2D::fields(FieldList<WheelJoint2D>& f) {
    using J = WheelJoint2D;
    f.base<Joint2D>();
    motorFields(f);
    f.prop<JointSuspension2D>(
        "suspension", [](const J& j) { return j.suspension_; },
        [](J& j, const JointSuspension2D& v) { j.setSuspension(v); });
}

void WheelJoint2D::setSuspension(JointSuspension2D s) {
    // Box2D fixes the axis when the joint is made, so a new angle needs a rebuild, while spring
    // values can be pushed to the live joint. The comparison must come before suspension_ is
    // overwritten.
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
    // The world axis is stored in the chassis's space, so the suspension tilts with the chassis
    // afterwards.
    d.localAxisA = frame.self->GetLocalVector(direction(suspension_.angle));
    d.collideConnected = enableCollision();
    motorInto(d, useMotor_, motor_, kAngular);
    b2Joint* j = world.CreateJoint(&d);
    // tryJoin stores joint_ only after this method returns. Without setting it here, applyLive
    // would stop at its null test and the new joint would get no suspension settings.
    joint_ = j;
    applyLive();
    return j;
}

void WheelJoint2D::applyLive() {
    if (!joint_) return;
    auto* j = static_cast<b2WheelJoint*>(joint_);
    pushMotor(*j, useMotor_, motor_, kAngular);
    if (suspension_.frequency > 0) {
        float stiffness = 0, damping = 0;
        // Stiffness and damping are worked out from the masses of both bodies, so they match the
        // masses at the time of this call.
        b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, j->GetBodyA(),
                          j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        // Releases the wheel if an earlier frequency of 0 had locked it at its anchor.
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
    limitFields(f, "lowerTranslation", "upperTranslation");
    motorFields(f);
}

void SliderJoint2D::setAngle(float deg) {
    angle_ = deg;
    // The axis of a prismatic joint cannot be changed in place, so a live joint is made again.
    if (joint_) rebuild();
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
    // The axis is held in the connected body's space: when that body turns, the slide direction
    // turns with it.
    d.localAxisA = frame.other->GetLocalVector(direction(angle_));
    // A prismatic joint holds the relative angle at this reference, so the bodies keep the angle
    // they have now instead of being turned to line up.
    d.referenceAngle = frame.self->GetAngle() - frame.other->GetAngle();
    d.collideConnected = enableCollision();
    d.enableLimit = useLimits_;
    d.lowerTranslation = rangeLow() * kLinear;
    d.upperTranslation = rangeHigh() * kLinear;
    motorInto(d, useMotor_, motor_, kLinear);
    return world.CreateJoint(&d);
}

void SliderJoint2D::applyLive() {
    if (!joint_) return;
    auto* j = static_cast<b2PrismaticJoint*>(joint_);
    pushLimits(*j, useLimits_, rangeLow() * kLinear, rangeHigh() * kLinear);
    pushMotor(*j, useMotor_, motor_, kLinear);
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
    // This class does not override applyLive, so a new spring takes effect by making the joint
    // again.
    if (joint_) rebuild();
}

b2Joint* FixedJoint2D::makeJoint(b2World& world, const Frame& frame) {
    b2WeldJointDef d;
    anchorsOtherToSelf(d, frame);
    d.referenceAngle = frame.self->GetAngle() - frame.other->GetAngle();
    d.collideConnected = enableCollision();
    // At frequency 0 the definition keeps its zero stiffness, which Box2D solves as a rigid weld.
    // The conversion reads the inertia of d.bodyA and d.bodyB, so anchorsOtherToSelf has to run
    // first.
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
    // Replaces any distance set earlier with the gap at the moment of joining: anchors at (0, 0)
    // and (3, 4) give 5.
    if (autoConfigureDistance_) distance_ = glm::distance(frame.worldAnchor, frame.otherWorldAnchor);
    b2DistanceJointDef d;
    anchorsOtherToSelf(d, frame);
    d.collideConnected = enableCollision();
    // Anchors that coincide would give a length of 0, so the length is kept at Box2D's linear slop
    // or more.
    d.length = std::max(distance_, b2_linearSlop);
    d.maxLength = d.length;
    // Equal bounds make a rod, and an open lower bound makes a rope: at distance 5 the anchors may
    // come closer but not move farther apart than 5.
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
    // Shortening from 5 to 2 shows why the minimum was opened first: were it still 5, this maximum
    // would be clamped back up to 5.
    j->SetMaxLength(length);
    j->SetMinLength(maxDistanceOnly_ ? 0 : length);
}

} // namespace engine
