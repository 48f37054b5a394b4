/*
 * Keeps a body's settings in plain fields and mirrors them into a Bullet body held in state_,
 * which the world builds and drops. Some setters mark the world dirty so that the body is rebuilt,
 * while drag, the spin limit and velocities go straight to the live body. Motion getters read the
 * live body if there is one and the stored fields otherwise. Forces and torques fetch the body
 * through bulletBody(), which can trigger a rebuild, and wake it afterwards. Angles are degrees in
 * the fields and radians on the Bullet side.
 */
#include "engine/physics3d/RigidBody3D.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Bullet3DState.h"
#include "engine/physics3d/Physics3D.h"

namespace engine {

void RigidBody3D::fields(FieldList<RigidBody3D>& f) {
    using B = RigidBody3D;
    f.prop<bool>(
        "isKinematic", [](const B& b) { return b.isKinematic_; }, [](B& b, const bool& v) { b.setKinematic(v); });
    f.prop<float>(
        "mass", [](const B& b) { return b.mass_; }, [](B& b, const float& v) { b.setMass(v); });
    f.prop<bool>(
        "useGravity", [](const B& b) { return b.useGravity_; }, [](B& b, const bool& v) { b.setUseGravity(v); });
    f.prop<float>(
        "drag", [](const B& b) { return b.drag_; }, [](B& b, const float& v) { b.setDrag(v); });
    f.prop<float>(
        "angularDrag", [](const B& b) { return b.angularDrag_; }, [](B& b, const float& v) { b.setAngularDrag(v); });
    f.prop<Vec3>(
        "centerOfMass", [](const B& b) { return b.centerOfMass_; },
        [](B& b, const Vec3& v) { b.setCenterOfMass(v); });
    f.prop<float>(
        "maxAngularVelocity", [](const B& b) { return b.maxAngularVelocity_; },
        [](B& b, const float& v) { b.setMaxAngularVelocity(v); });
    // One array pointer plus an axis index serves all six locks. The setter writes the element
    // directly, so it has to call changed() itself.
    auto lock = [&f](const char* name, bool(B::*arr)[3], int axis) {
        f.prop<bool>(
            name, [arr, axis](const B& b) { return (b.*arr)[axis]; },
            [arr, axis](B& b, const bool& v) {
                (b.*arr)[axis] = v;
                b.changed();
            });
    };
    lock("freezePositionX", &B::freezePosition_, 0);
    lock("freezePositionY", &B::freezePosition_, 1);
    lock("freezePositionZ", &B::freezePosition_, 2);
    lock("freezeRotationX", &B::freezeRotation_, 0);
    lock("freezeRotationY", &B::freezeRotation_, 1);
    lock("freezeRotationZ", &B::freezeRotation_, 2);
    f.prop<Vec3>(
        "velocity", [](const B& b) { return b.velocity(); }, [](B& b, const Vec3& v) { b.setVelocity(v); });
    f.prop<Vec3>(
        "angularVelocity", [](const B& b) { return b.angularVelocity(); },
        [](B& b, const Vec3& v) { b.setAngularVelocity(v); });
}

// Defined here because state_ is a unique_ptr to State, which is incomplete in the header and must
// be complete where it is destroyed.
RigidBody3D::RigidBody3D() = default;
RigidBody3D::~RigidBody3D() = default;

Physics3D* RigidBody3D::world() const { return scene().findSystem<Physics3D>(); }

// Lets a script use a body before the first step by asking the world to build it now. The result
// can still be null, for example on a disabled component, so callers check it.
btRigidBody* RigidBody3D::bulletBody() const {
    if (!state_ && isActiveAndEnabled())
        if (Physics3D* w = world()) w->rebuildIfNeeded();
    return state_ ? state_->body.get() : nullptr;
}

void RigidBody3D::changed() {
    if (Physics3D* w = world()) w->markDirty();
}

// Enabling needs a world to exist, while disable and destroy go through changed(), which accepts a
// scene without one.
void RigidBody3D::onEnable() { scene().system<Physics3D>().markDirty(); }
void RigidBody3D::onDisable() { changed(); }
void RigidBody3D::onDestroy() { changed(); }

void RigidBody3D::setKinematic(bool on) {
    if (on == isKinematic_) return;
    // Read before changed() drops the Bullet side, so the fields hold the current motion and not
    // the last values a script set.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    isKinematic_ = on;
    changed();
}
void RigidBody3D::setMass(float m) {
    mass_ = m;
    changed();
}
void RigidBody3D::setUseGravity(bool on) {
    useGravity_ = on;
    changed();
}
void RigidBody3D::setDrag(float d) {
    drag_ = d;
    // Only Bullet's copy is clamped: a drag of 3 reads back as 3 but damps as 1.
    if (state_) state_->body->setDamping(std::clamp(drag_, 0.0f, 1.0f), std::clamp(angularDrag_, 0.0f, 1.0f));
}
void RigidBody3D::setAngularDrag(float d) {
    angularDrag_ = d;
    // Bullet takes both dampings in one call, so setDrag() pushes the pair.
    setDrag(drag_);
}
void RigidBody3D::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    changed();
}
void RigidBody3D::setMaxAngularVelocity(float degPerSec) {
    maxAngularVelocity_ = degPerSec;
    if (state_) state_->maxSpin = degPerSec * kDeg2Rad;
}
void RigidBody3D::setFreezePosition(bool x, bool y, bool z) {
    freezePosition_[0] = x, freezePosition_[1] = y, freezePosition_[2] = z;
    changed();
}
void RigidBody3D::setFreezeRotation(bool x, bool y, bool z) {
    freezeRotation_[0] = x, freezeRotation_[1] = y, freezeRotation_[2] = z;
    changed();
}

Vec3 RigidBody3D::velocity() const {
    if (state_) return fromBt(state_->body->getLinearVelocity());
    return velocity_;
}
void RigidBody3D::setVelocity(Vec3 v) {
    // Stored first, so that without a body the value is kept and velocity() returns it.
    velocity_ = v;
    if (btRigidBody* b = bulletBody()) {
        b->setLinearVelocity(toBt(v));
        b->activate(true);
    }
}
Vec3 RigidBody3D::angularVelocity() const {
    if (state_) return fromBt(state_->body->getAngularVelocity()) * kRad2Deg;
    return angularVelocity_;
}
void RigidBody3D::setAngularVelocity(Vec3 degPerSec) {
    angularVelocity_ = degPerSec;
    if (btRigidBody* b = bulletBody()) {
        b->setAngularVelocity(toBt(degPerSec * kDeg2Rad));
        SpinCappedWorld::cap(*b);
        b->activate(true);
    }
}
Vec3 RigidBody3D::pointVelocity(Vec3 worldPoint) const {
    if (!state_) return velocity_;
    btRigidBody& b = *state_->body;
    // Bullet wants the offset from the centre of mass in world axes and adds spin cross offset.
    // Spinning at 2 rad/s about y, a point 1 along x gains 2 along negative z.
    return fromBt(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getCenterOfMassPosition()));
}

namespace {
// Acceleration and velocity-change modes leave the mass out, so they scale by it here.
btVector3 linearScaled(btRigidBody& b, Vec3 v, ForceMode3D mode) {
    // An inverse mass of zero marks a body that forces cannot move, and the test avoids dividing
    // by it. With mass 4, an acceleration of 3 becomes a force of 12, which Bullet divides by 4
    // again.
    float mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    bool ignoreMass = mode == ForceMode3D::Acceleration || mode == ForceMode3D::VelocityChange;
    return toBt(ignoreMass ? v * mass : v);
}
} // namespace

void RigidBody3D::addForce(Vec3 force, ForceMode3D mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic_) return;
    btVector3 f = linearScaled(*b, force, mode);
    if (mode == ForceMode3D::Force || mode == ForceMode3D::Acceleration)
        b->applyCentralForce(f);
    else
        b->applyCentralImpulse(f);
    // Bullet does not simulate a sleeping body and clears forces after the step, so without waking
    // it the push would be lost.
    b->activate(true);
}

void RigidBody3D::addRelativeForce(Vec3 localForce, ForceMode3D mode) { addForce(rotation() * localForce, mode); }

void RigidBody3D::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode3D mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic_) return;
    btVector3 f = linearScaled(*b, force, mode);
    // Measured from the centre of mass, not the object's origin. A force of 10 along y at an
    // offset of 0.5 along x also gives a torque of 5 about z.
    btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    if (mode == ForceMode3D::Force || mode == ForceMode3D::Acceleration)
        b->applyForce(f, rel);
    else
        b->applyImpulse(f, rel);
    b->activate(true);
}

void RigidBody3D::addTorque(Vec3 torque, ForceMode3D mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic_) return;
    switch (mode) {
    case ForceMode3D::Force: b->applyTorque(toBt(torque)); break;
    case ForceMode3D::Impulse: b->applyTorqueImpulse(toBt(torque)); break;
    case ForceMode3D::Acceleration: {
        // deg/s^2 over the next step, whatever the inertia.
        float dt = world() ? world()->stepLength() : 0.02f;
        // Adds one step's worth of spin at once: 90 with a 0.02 step is 1.8 deg/s.
        // setAngularVelocity() does not apply the angular factor as applyTorque() does, so it is
        // multiplied in here to respect locked axes.
        btVector3 dw = toBt(torque * kDeg2Rad * dt) * b->getAngularFactor();
        b->setAngularVelocity(b->getAngularVelocity() + dw);
        break;
    }
    case ForceMode3D::VelocityChange:
        b->setAngularVelocity(b->getAngularVelocity() + toBt(torque * kDeg2Rad) * b->getAngularFactor());
        break;
    }
    // All modes but Force have already changed the spin by now, ahead of the next step's own
    // clamp.
    SpinCappedWorld::cap(*b);
    b->activate(true);
}

void RigidBody3D::addRelativeTorque(Vec3 localTorque, ForceMode3D mode) {
    addTorque(rotation() * localTorque, mode);
}

void RigidBody3D::movePosition(Vec3 worldTarget) {
    if (!isKinematic_ || !bulletBody()) {
        transform().setPosition(worldTarget);
        return;
    }
    // A non-null bulletBody() guarantees state_. The target only waits here for the step, so
    // position() still gives the old pose and a second call before then replaces the first.
    state_->hasMoveTarget = true;
    state_->moveTarget = worldTarget;
}

void RigidBody3D::moveRotation(Quat worldTarget) {
    if (!isKinematic_ || !bulletBody()) {
        transform().setRotation(worldTarget);
        return;
    }
    state_->hasRotationTarget = true;
    state_->rotationTarget = worldTarget;
}

Vec3 RigidBody3D::position() const { return transform().position(); }
Quat RigidBody3D::rotation() const { return transform().rotation(); }

// Comes from the transform, so it works without a Bullet body.
Vec3 RigidBody3D::worldCenterOfMass() const { return transform().transformPoint(centerOfMass_); }

bool RigidBody3D::isSleeping() const { return state_ && !state_->body->isActive(); }
void RigidBody3D::wakeUp() {
    if (btRigidBody* b = bulletBody()) b->activate(true);
}

} // namespace engine
