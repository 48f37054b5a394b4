/*
 * Ties the life of a Box2D joint to its component. Enabling the component or rebuilding it leads
 * to tryJoin, which gets the joint from the subclass's makeJoint; disabling leads to unjoin. Box2D
 * cannot create or destroy joints during a step, so while the world is locked the component is
 * queued with resyncAfterStep. When tryJoin fails, the component is handed to requestJoin.
 */
#include "engine/physics2d/Joint2D.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

void JointMotor2D::fields(ValueFields<JointMotor2D>& f) {
    f.add("motorSpeed", &JointMotor2D::motorSpeed).alias("speed").range(-1e6, 1e6);
    f.add("maxMotorTorque", &JointMotor2D::maxMotorTorque).alias("torque").range(0, 1e9);
}

void JointSuspension2D::fields(ValueFields<JointSuspension2D>& f) {
    f.add("dampingRatio", &JointSuspension2D::dampingRatio).range(0, 1000);
    f.add("frequency", &JointSuspension2D::frequency).range(0, 1000);
    f.add("angle", &JointSuspension2D::angle).range(-1e6, 1e6);
}

void Joint2D::fields(FieldList<Joint2D>& f) {
    using J = Joint2D;
    f.ref("connectedBody", &J::connectedBody_);
    f.prop<bool>(
        "enableCollision", [](const J& j) { return j.enableCollision_; },
        [](J& j, const bool& v) { j.setEnableCollision(v); });
    f.prop<Vec2>(
        "anchor", [](const J& j) { return j.anchor_; }, [](J& j, const Vec2& v) { j.setAnchor(v); });
    f.prop<Vec2>(
        "connectedAnchor", [](const J& j) { return j.connectedAnchor_; },
        [](J& j, const Vec2& v) { j.setConnectedAnchor(v); });
    f.add("autoConfigureConnectedAnchor", &J::autoConfigureConnectedAnchor_);
}

Physics2D* Joint2D::world() const { return scene().findSystem<Physics2D>(); }

RigidBody2D* Joint2D::attachedBody() const { return object().get<RigidBody2D>(); }

// Unlike the setters below, this does not ask for a live joint first: one still waiting for its
// old body may be able to join the new one at once.
void Joint2D::setConnectedBody(RigidBody2D* body) {
    connectedBody_ = body;
    rebuild();
}

void Joint2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    if (joint_) rebuild();
}

void Joint2D::setAnchor(Vec2 a) {
    anchor_ = a;
    if (joint_) rebuild();
}

void Joint2D::setConnectedAnchor(Vec2 a) {
    connectedAnchor_ = a;
    if (joint_) rebuild();
}

Vec2 Joint2D::reactionForce() const {
    Physics2D* w = world();
    if (!joint_ || !w) return Vec2(0);
    // Box2D takes the inverse step length to turn the solver's impulse into a force: an impulse of
    // 2 in a step of 0.02 s is a force of 100.
    Vec2 f = fromB2(joint_->GetReactionForce(1.0f / w->stepLength()));
    // Box2D reports the force on body B.
    RigidBody2D* self = attachedBody();
    return self && joint_->GetBodyB() == self->box2dBody() ? f : -f;
}

float Joint2D::reactionTorque() const {
    Physics2D* w = world();
    if (!joint_ || !w) return 0;
    float t = joint_->GetReactionTorque(1.0f / w->stepLength());
    RigidBody2D* self = attachedBody();
    return self && joint_->GetBodyB() == self->box2dBody() ? t : -t;
}

// ---- lifetime ----

void Joint2D::onEnable() {
    Physics2D& w = scene().system<Physics2D>();
    if (w.locked())
        w.resyncAfterStep(*this);
    else if (!joint_ && !tryJoin())
        w.requestJoin(*this);
}

void Joint2D::onDisable() {
    Physics2D* w = world();
    if (w && w->locked())
        w->resyncAfterStep(*this);
    else
        unjoin();
}

// Looks only at the state when it runs, so a component switched off and on again within one step
// keeps its joint.
void Joint2D::resync() {
    if (!isActiveAndEnabled())
        unjoin();
    else if (!joint_ && !tryJoin())
        world()->requestJoin(*this);
}

void Joint2D::rebuild() {
    Physics2D* w = world();
    if (!w || !isActiveAndEnabled()) return;
    if (w->locked()) {
        w->resyncAfterStep(*this);
        return;
    }
    unjoin();
    if (!tryJoin()) w->requestJoin(*this);
}

bool Joint2D::tryJoin() {
    Physics2D* w = world();
    RigidBody2D* self = attachedBody();
    if (!w || !self || !self->box2dBody()) return false;
    if (connectionLost()) return false;
    RigidBody2D* other = connectedBody_.get();
    if (other && !other->box2dBody()) return false;
    if (other == self) {
        logError(typeName(), " on ", object().path(),
                 ": connectedBody: a joint cannot join a body to itself");
        return false;
    }
    Vec2 worldAnchor = Vec2(transform().transformPoint(Vec3(anchor_, 0)));
    // While this is on, each join overwrites connectedAnchor_ so that both anchors meet at the
    // same world point; without a connected body that point is stored as it is.
    if (autoConfigureConnectedAnchor_)
        connectedAnchor_ =
            other ? Vec2(other->transform().inverseTransformPoint(Vec3(worldAnchor, 0))) : worldAnchor;
    Vec2 otherAnchor =
        other ? Vec2(other->transform().transformPoint(Vec3(connectedAnchor_, 0))) : connectedAnchor_;
    // Without a connected body the world's ground body takes its place, so makeJoint can rely on
    // two bodies.
    Frame frame{self->box2dBody(), other ? other->box2dBody() : &w->groundBody(), worldAnchor, otherAnchor};
    joint_ = makeJoint(w->box2dWorld(), frame);
    if (joint_) joint_->GetUserData().pointer = packHandle(handle());
    return joint_ != nullptr;
}

void Joint2D::unjoin() {
    if (!joint_) return;
    // Without a world there is nothing left to destroy the joint through, and only the pointer is
    // cleared.
    if (Physics2D* w = world()) w->box2dWorld().DestroyJoint(joint_);
    joint_ = nullptr;
}

} // namespace engine
