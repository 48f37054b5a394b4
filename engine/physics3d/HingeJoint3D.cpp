/*
 * Describes a hinge and drives its motor, while the Bullet constraint itself is built by Physics3D
 * and held in state_. Setters for values baked into the constraint call changed(), which marks the
 * physics world dirty and so drops the constraint until the next rebuild. The motor fields skip
 * that path because driveMotor() hands them to Bullet anew before each step. Reads of the hinge go
 * through isJoined(), since state_ is empty between a change and the rebuild.
 */
#include "engine/physics3d/HingeJoint3D.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Bullet3DState.h"
#include "engine/physics3d/Physics3D.h"

namespace engine {

namespace {
template <class T> void readNumber(const Json& j, const char* key, T& out, LoadContext& c) {
    if (!j.contains(key)) return;
    std::string field = c.field;
    // Extends the path used in error messages, so "min" inside "limits" is named "limits.min". The
    // old path is put back afterwards, or the next key would come out as "limits.min.max".
    c.field = field + "." + key;
    FieldTraits<T>::load(j[key], out, c);
    c.field = field;
}
} // namespace

void FieldTraits<JointMotor3D>::load(const Json& j, JointMotor3D& v, LoadContext& c) {
    if (!j.is_object()) c.fail("expected {\"targetVelocity\": v, \"force\": f, \"freeSpin\": b}, got " + jsonKind(j));
    for (auto& [key, value] : j.items())
        if (key != "targetVelocity" && key != "force" && key != "freeSpin") c.fail("unknown motor field \"" + key + "\"");
    readNumber(j, "targetVelocity", v.targetVelocity, c);
    readNumber(j, "force", v.force, c);
    readNumber(j, "freeSpin", v.freeSpin, c);
}
Json FieldTraits<JointMotor3D>::save(const JointMotor3D& v) {
    return Json{{"targetVelocity", v.targetVelocity}, {"force", v.force}, {"freeSpin", v.freeSpin}};
}
void FieldTraits<JointLimits3D>::load(const Json& j, JointLimits3D& v, LoadContext& c) {
    if (!j.is_object()) c.fail("expected {\"min\": a, \"max\": b}, got " + jsonKind(j));
    for (auto& [key, value] : j.items())
        if (key != "min" && key != "max") c.fail("unknown limits field \"" + key + "\"");
    readNumber(j, "min", v.min, c);
    readNumber(j, "max", v.max, c);
}
Json FieldTraits<JointLimits3D>::save(const JointLimits3D& v) { return Json{{"min", v.min}, {"max", v.max}}; }

void HingeJoint3D::fields(FieldList<HingeJoint3D>& f) {
    using H = HingeJoint3D;
    f.ref("connectedBody", &H::connectedBody_);
    f.prop<Vec3>(
        "anchor", [](const H& h) { return h.anchor_; }, [](H& h, const Vec3& v) { h.setAnchor(v); });
    f.prop<Vec3>(
        "axis", [](const H& h) { return h.axis_; }, [](H& h, const Vec3& v) { h.setAxis(v); });
    f.prop<bool>(
        "enableCollision", [](const H& h) { return h.enableCollision_; },
        [](H& h, const bool& v) { h.setEnableCollision(v); });
    // Bound straight to the members, as driveMotor() reads both before each step and a new value
    // needs no rebuild.
    f.add("useMotor", &H::useMotor_);
    f.add("motor", &H::motor_);
    f.prop<bool>(
        "useLimits", [](const H& h) { return h.useLimits_; }, [](H& h, const bool& v) { h.setUseLimits(v); });
    f.prop<JointLimits3D>(
        "limits", [](const H& h) { return h.limits_; }, [](H& h, const JointLimits3D& v) { h.setLimits(v); });
    f.check([](H& h) -> std::optional<ContentFix> {
        if (glm::length(h.axis_) > 1e-6f) return std::nullopt;
        h.axis_ = Vec3(0, 0, 1);
        return ContentFix{"HingeJoint3D.axis", "must not be zero; using [0, 0, 1]"};
    });
}

HingeJoint3D::HingeJoint3D() = default;
HingeJoint3D::~HingeJoint3D() = default;

Physics3D* HingeJoint3D::world() const { return scene().findSystem<Physics3D>(); }

void HingeJoint3D::changed() {
    if (Physics3D* w = world()) w->markDirty();
}

void HingeJoint3D::onEnable() { scene().system<Physics3D>().markDirty(); }
void HingeJoint3D::onDisable() { changed(); }
void HingeJoint3D::onDestroy() { changed(); }

RigidBody3D* HingeJoint3D::attachedBody() const {
    RigidBody3D* b = object().get<RigidBody3D>();
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

void HingeJoint3D::setConnectedBody(RigidBody3D* body) {
    connectedBody_ = body;
    changed();
}
void HingeJoint3D::setAnchor(Vec3 a) {
    anchor_ = a;
    changed();
}
void HingeJoint3D::setAxis(Vec3 a) {
    // A vector this short has no usable direction, so the call is ignored and the former axis
    // stays.
    if (glm::length(a) < 1e-6f) return;
    axis_ = a;
    changed();
}
void HingeJoint3D::setEnableCollision(bool on) {
    enableCollision_ = on;
    changed();
}
void HingeJoint3D::setUseLimits(bool on) {
    useLimits_ = on;
    changed();
}
void HingeJoint3D::setLimits(JointLimits3D l) {
    limits_ = l;
    changed();
}

bool HingeJoint3D::isJoined() const { return state_ && state_->hinge; }

float HingeJoint3D::angle() const { return isJoined() ? state_->hinge->getHingeAngle() * kRad2Deg : 0.0f; }

float HingeJoint3D::velocity() const {
    if (!isJoined()) return 0;
    const btHingeConstraint& h = *state_->hinge;
    // buildJoint() puts the hinge axis in the z column of frame A, which is local to body A; the
    // body's rotation turns it into a world direction.
    btVector3 axis = h.getRigidBodyA().getWorldTransform().getBasis() * h.getAFrame().getBasis().getColumn(2);
    btVector3 rel = h.getRigidBodyA().getAngularVelocity() - h.getRigidBodyB().getAngularVelocity();
    return rel.dot(axis) * kRad2Deg;
}

void HingeJoint3D::driveMotor(float dt) {
    if (!isJoined()) return;
    btHingeConstraint& h = *state_->hinge;
    bool drive = useMotor_;
    if (drive && motor_.freeSpin) {
        // Free spin: a joint already turning faster than the target in its direction is left alone.
        float v = velocity();
        float t = motor_.targetVelocity;
        // With a target of 90, a speed of 120 lets go and 60 keeps driving; with -90, -120 lets
        // go. A target of 0 meets one of the two tests at either sign of speed, so the motor then
        // stays off.
        if ((t >= 0 && v >= t) || (t <= 0 && v <= t)) drive = false;
    }
    // Called with drive false as well, to switch off a motor left on by an earlier step. Bullet
    // takes the largest impulse per step, not a torque: 10 N m over 0.02 s is 0.2.
    h.enableAngularMotor(drive, motor_.targetVelocity * kDeg2Rad, std::max(motor_.force, 0.0f) * dt);
    if (drive) {
        // A sleeping body is not simulated, so the motor could not start it turning.
        h.getRigidBodyA().activate(true);
        h.getRigidBodyB().activate(true);
    }
}

} // namespace engine
