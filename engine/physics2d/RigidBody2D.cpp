/*
 * Ties a scene component to a Box2D body that may come and go. Settings live in the component's
 * fields and are passed on to the body while there is one, so a body made later starts from them.
 * Around each solver step, prepareStep turns move targets into velocities and limits fast bodies,
 * and finishStep gives back or clears what was only meant for that step. Changes of type, enabling
 * or lifetime asked for while the world is locked are handed to Physics2D to run later.
 */
#include "engine/physics2d/RigidBody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/CollisionFilter2D.h"
#include "engine/physics2d/ContinuousGuard2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/RoundedShape2D.h"

namespace engine {

namespace {
// The angle nearest to `current` that shows as `target` (both radians), so joints see no 2 pi jump.
float nearestAngle(float current, float target) {
    // The remainder lies within half a turn either way: from 350 to 10 degrees the difference of
    // -340 becomes 20, so the result is 370 and the body turns the short way.
    float d = std::remainder(target - current, 2 * kPi);
    return current + d;
}
} // namespace

// Writes go through the setters, so a value arriving here meets the same limits as one set from
// code and reaches a live body too.
void RigidBody2D::fields(FieldList<RigidBody2D>& f) {
    using B = RigidBody2D;
    f.prop<bool>(
        "isKinematic", [](const B& b) { return b.isKinematic_; },
        [](B& b, const bool& v) { b.setKinematic(v); });
    f.prop<float>(
        "mass", [](const B& b) { return b.mass_; }, [](B& b, const float& v) { b.setMass(v); });
    // Zero is a meaningful mass: applyMass then adds up the shapes' own masses.
    f.range(0, kMaxMass);
    f.prop<float>(
        "gravityScale", [](const B& b) { return b.gravityScale_; },
        [](B& b, const float& v) { b.setGravityScale(v); });
    f.range(-1000, 1000);
    f.prop<float>(
        "linearDrag", [](const B& b) { return b.linearDrag_; },
        [](B& b, const float& v) { b.setLinearDrag(v); });
    f.range(0, 1e4);
    f.prop<float>(
        "angularDrag", [](const B& b) { return b.angularDrag_; },
        [](B& b, const float& v) { b.setAngularDrag(v); });
    f.range(0, 1e4);
    f.prop<bool>(
        "freezePositionX", [](const B& b) { return b.freezePositionX_; },
        [](B& b, const bool& v) { b.setFreezePositionX(v); });
    f.prop<bool>(
        "freezeRotation", [](const B& b) { return b.freezeRotation_; },
        [](B& b, const bool& v) { b.setFreezeRotation(v); });
    f.prop<bool>(
        "simulated", [](const B& b) { return b.simulated_; }, [](B& b, const bool& v) { b.setSimulated(v); });
    f.prop<bool>(
        "continuous", [](const B& b) { return b.continuous_; },
        [](B& b, const bool& v) { b.setContinuous(v); });
    f.prop<Vec2>(
        "velocity", [](const B& b) { return b.velocity(); }, [](B& b, const Vec2& v) { b.setVelocity(v); });
    f.range(-kMaxSpeed, kMaxSpeed);
    f.prop<float>(
        "angularVelocity", [](const B& b) { return b.angularVelocity(); },
        [](B& b, const float& v) { b.setAngularVelocity(v); });
    f.range(-kMaxSpin, kMaxSpin);
}

Physics2D* RigidBody2D::world() const { return scene().findSystem<Physics2D>(); }

// ---- lifetime ----

// While Box2D steps (never while game code runs, but guarded all the same) the change waits.
void RigidBody2D::onEnable() {
    Physics2D& w = scene().system<Physics2D>();
    if (w.locked())
        w.resyncAfterStep(*this);
    else if (!body_)
        createBody();
}

// Not through resync: while its object is being destroyed the component still reads as enabled.
void RigidBody2D::onDisable() {
    Physics2D* w = world();
    if (w && w->locked())
        w->resyncAfterStep(*this);
    else
        destroyBody();
}

// Compares the state wanted with the state found instead of replaying requests, so a component
// switched off and on again during one step keeps its body.
void RigidBody2D::resync() {
    if (isActiveAndEnabled() && !body_)
        createBody();
    else if (!isActiveAndEnabled() && body_)
        destroyBody();
}

void RigidBody2D::createBody() {
    // Box2D asserts on such a pose; the body stays out of the world instead.
    if (refused("position", transform().position2(), kMaxCoordinate) ||
        refused("rotation", transform().rotationZ(), 1e9f))
        return;
    Physics2D& w = scene().system<Physics2D>();
    b2BodyDef def;
    def.type = isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = toB2(transform().position2());
    def.angle = transform().rotationZ() * kDeg2Rad;
    // These fields hold what destroyBody saved, so a body that is disabled and enabled again
    // carries on at its old speed.
    def.linearVelocity = toB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.gravityScale = gravityScale_;
    def.enabled = simulated_;
    // A handle rather than a pointer, so looking up a component that is gone can give null.
    def.userData.pointer = packHandle(handle());
    body_ = w.box2dWorld().CreateBody(&def);
    BodyStep2D& step = w.addBody(*this);
    // The body was just given this pose, so the transform is noted as already matched.
    step.syncedStamp = transform().chainChangeStamp();
    syncedScale_ = transform().lossyScale();
    syncedLayer_ = object().layer();
    applyMass();
    // Colliders already enabled below (or beside) this body sat on an outer body or a static one.
    for (Collider2D* c : object().getAllInChildren<Collider2D>()) {
        // A collider under a nearer body belongs to that one and is left alone.
        if (!c->wantsFixtures() || c->nearestBody() != this) continue;
        if (c->attached() && c->body_.get() == this) continue;
        c->detach();
        c->attach();
    }
}

// Safe to call without a body. The order matters: the motion is saved first, then the components
// let go of their fixtures and joints, and the Box2D body goes last.
void RigidBody2D::destroyBody() {
    if (!body_) return;
    Physics2D* w = world();
    // Read while body_ is still set, because both getters fall back to these very fields once it
    // is null.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    b2Body* body = body_;
    w->bodyLetGo(*this);
    body_ = nullptr;
    // Fixtures and joints go with the Box2D body; their components wait for a body again.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        auto* c = static_cast<Collider2D*>(HandleTable::component(unpackHandle(f->GetUserData().pointer)));
        if (c && c->attached()) {
            // Only forgotten, not destroyed one by one: DestroyBody frees the fixtures, and doing
            // it here would break the list being walked.
            c->forgetFixtures();
            w->requestAttach(*c);
        }
    }
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next) {
        auto* j =
            static_cast<Joint2D*>(HandleTable::component(unpackHandle(e->joint->GetUserData().pointer)));
        if (j) {
            j->forgetJoint();
            w->requestJoin(*j);
        }
    }
    // Frees the fixtures and joints as well, so it has to follow both loops above, which still
    // walk the body's lists.
    w->box2dWorld().DestroyBody(body);
}

// Counts the object's ancestors, so a root object has depth 0.
int RigidBody2D::depth() const {
    int d = 0;
    for (Object* p = object().parent(); p; p = p->parent()) ++d;
    return d;
}

// ---- settings ----

void RigidBody2D::setKinematic(bool on) {
    // Stored before the lock is looked at, so the getter and any body created meanwhile already
    // have the new type.
    isKinematic_ = on;
    if (!body_) return;
    if (Physics2D* w = world(); w && w->locked()) {
        // The component may be gone by the time the deferred call runs, so it is looked up again
        // through a Ref.
        Ref<RigidBody2D> self(this);
        w->defer([self, on] {
            if (RigidBody2D* b = self.get()) b->setKinematic(on);
        });
        return;
    }
    // SetType makes Box2D recompute the mass from the densities, so applyMass must follow to put
    // our total back.
    body_->SetType(on ? b2_kinematicBody : b2_dynamicBody);
    applyMass();
}

// Returns true when the value must not be used; callers then leave their state as it was. NaN,
// infinity and anything beyond the limit on either side are refused, and only the first refusal on
// a component is logged.
bool RigidBody2D::refused(const char* what, float value, float limit) {
    if (std::isfinite(value) && std::fabs(value) <= limit) return false;
    if (!warned_) {
        warned_ = true;
        logError("RigidBody2D ", object().path(), ": refused ", what, " ", value, " (finite, within ", limit,
                 "); further refusals on this body are not logged");
    }
    return true;
}

bool RigidBody2D::refused(const char* what, Vec2 value, float limit) {
    return refused(what, value.x, limit) || refused(what, value.y, limit);
}

// Needs a live body, since it is switched off without a check.
void RigidBody2D::dropBroken() {
    logError("RigidBody2D ", object().path(), ": its pose or motion stopped being finite; the object is removed");
    body_->SetEnabled(false); // out of the broad phase now, before a NaN box reaches it
    scene().remove(object());
}

void RigidBody2D::setMass(float m) {
    if (refused("mass", m, kMaxMass)) return;
    mass_ = m;
    applyMass();
}

void RigidBody2D::setGravityScale(float s) {
    if (refused("gravity scale", s, 1000)) return;
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // A sleeping body is not integrated, so without waking it the new gravity would not show
        // until something touched it.
        body_->SetAwake(true);
    }
}

void RigidBody2D::setLinearDrag(float d) {
    if (refused("linear drag", d, 1e4f)) return;
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void RigidBody2D::setAngularDrag(float d) {
    if (refused("angular drag", d, 1e4f)) return;
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void RigidBody2D::setFreezePositionX(bool on) {
    freezePositionX_ = on;
    // Holds the body at the x it has now; prepareStep takes this afresh before each step it
    // handles.
    if (body_) lockedX_ = body_->GetPosition().x;
    noteStepWork();
}

void RigidBody2D::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (!body_) return;
    // Like a change of type, this resets the mass data, so our total has to be applied again.
    body_->SetFixedRotation(on);
    applyMass();
}

void RigidBody2D::setSimulated(bool on) {
    // Kept even without a body, for createBody to pass on as the enabled flag.
    simulated_ = on;
    if (!body_ || body_->IsEnabled() == on) return;
    Physics2D* w = world();
    if (w && w->locked()) {
        Ref<RigidBody2D> self(this);
        w->defer([self, on] {
            if (RigidBody2D* b = self.get(); b && b->body_) b->body_->SetEnabled(on);
        });
        return;
    }
    body_->SetEnabled(on);
}

void RigidBody2D::setContinuous(bool on) {
    if (continuous_ == on) return;
    continuous_ = on;
    noteStepWork();
    // Swept bodies meet terrain's chain skin, the others its solid backing.
    if (body_)
        for (Collider2D* c : collidersOnBody()) c->applyFilter();
}

// Box2D spreads the shapes' mass; the total is ours. Triggers weigh nothing.
void RigidBody2D::applyMass() {
    // Only dynamic bodies have mass to set. The loop sums mass, mass-weighted centre and inertia
    // about the body's origin over the fixtures with density, and the sums are then scaled to the
    // total wanted.
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    float shapeMass = 0, shapeInertia = 0;
    b2Vec2 centre(0, 0);
    bool rounded = false;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() <= 0) continue;
        rounded = rounded || isRounded(*f->GetShape());
        b2MassData md = fixtureMass(*f);
        shapeMass += md.mass;
        centre += md.mass * md.center;
        shapeInertia += md.I;
    }
    // Box2D's own sum where it knows every shape's mass.
    if (mass_ <= 0 && !rounded) {
        body_->ResetMassData();
        return;
    }
    const float mass = mass_ > 0 ? mass_ : shapeMass;
    b2MassData md;
    md.mass = mass;
    if (shapeMass > 0) {
        centre *= 1.0f / shapeMass;
        // Moves the inertia from the body's origin to the centre of mass, where it scales with
        // mass, and the next lines move it back. Shapes of mass 2 centred 3 away with inertia 20
        // have 20 - 2 * 9 = 2 about the centre; for a total of 4 that gives 2 * 2 + 4 * 9 = 40.
        float aboutCentre = shapeInertia - shapeMass * b2Dot(centre, centre);
        md.center = centre;
        md.I = aboutCentre * (mass / shapeMass) + mass * b2Dot(centre, centre);
    } else {
        // No solid shape yet: a disc of radius 0.5 keeps it turnable.
        md.center.SetZero();
        // Half the mass times the radius squared: 0.5 * 0.25 = 0.125.
        md.I = 0.125f * mass;
    }
    body_->SetMassData(&md);
}

// ---- motion ----

Vec2 RigidBody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

void RigidBody2D::setVelocity(Vec2 v) {
    if (refused("velocity", v, kMaxSpeed)) return;
    // The field is set as well, so a velocity given before the body exists is used when it is
    // created.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float RigidBody2D::angularVelocity() const {
    // Degrees per second on this side, radians per second in Box2D.
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void RigidBody2D::setAngularVelocity(float degPerSec) {
    if (refused("angular velocity", degPerSec, kMaxSpin)) return;
    angularVelocity_ = degPerSec;
    if (body_) body_->SetAngularVelocity(degPerSec * kDeg2Rad);
}

void RigidBody2D::addForce(Vec2 force, ForceMode mode) {
    // Without a body the push is lost, not saved for later.
    if (!body_ || refused("force", force, kMaxForce)) return;
    // A force acts over the coming step, while an impulse changes the velocity at once; both wake
    // the body.
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter(toB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
}

void RigidBody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (!body_ || refused("force", force, kMaxForce) || refused("force point", worldPoint, kMaxCoordinate))
        return;
    // Unlike addForce, a push away from the centre of mass also turns the body.
    if (mode == ForceMode::Force)
        body_->ApplyForce(toB2(force), toB2(worldPoint), true);
    else
        body_->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
}

void RigidBody2D::addTorque(float torque, ForceMode mode) {
    if (!body_ || refused("torque", torque, kMaxForce)) return;
    if (mode == ForceMode::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

// Only notes the target; prepareStep turns it into a velocity, so the body is moved by the solver
// and meets contacts on the way. A second call before that replaces the first.
void RigidBody2D::movePosition(Vec2 worldTarget) {
    if (refused("move target", worldTarget, kMaxCoordinate)) return;
    hasMoveTarget_ = true;
    moveTarget_ = worldTarget;
    noteStepWork();
}

std::optional<Vec2> RigidBody2D::pendingMoveTarget() const {
    if (!hasMoveTarget_) return std::nullopt;
    return moveTarget_;
}

void RigidBody2D::moveRotation(float degrees) {
    if (refused("rotation target", degrees, 1e9f)) return;
    // Reached the short way round, whatever number of full turns the target holds, since
    // prepareStep goes through nearestAngle.
    hasRotationTarget_ = true;
    rotationTarget_ = degrees;
    noteStepWork();
}

bool RigidBody2D::isAwake() const { return body_ && body_->IsAwake(); }
void RigidBody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

Vec2 RigidBody2D::position() const { return body_ ? fromB2(body_->GetPosition()) : transform().position2(); }
float RigidBody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().rotationZ(); }

// ---- the step ----

void RigidBody2D::findBodyAbove(BodyStep2D& step) {
    // Finds the closest ancestor whose component really has a Box2D body; one without a body is
    // passed over and the search goes on upwards.
    bodyAbove_ = nullptr;
    step.hasBodyAbove = false;
    for (Object* o = object().parent(); o; o = o->parent())
        if (auto* b = o->get<RigidBody2D>(); b && b->box2dBody()) {
            bodyAbove_ = b;
            step.hasBodyAbove = true;
            return;
        }
}

void RigidBody2D::syncLayer() {
    int layer = object().layer();
    if (layer == syncedLayer_) return;
    syncedLayer_ = layer;
    for (Collider2D* c : collidersOnBody())
        if (&c->object() == &object()) c->layerChanged(layer);
}

void RigidBody2D::teleportToTransform(BodyStep2D& step, uint64_t stamp) {
    // Noted before the pose is checked, so a refused pose counts as seen too.
    step.syncedStamp = stamp;
    findBodyAbove(step); // the move may have been a new parent
    Transform& t = *step.transform;
    if (refused("position", t.position2(), kMaxCoordinate) || refused("rotation", t.rotationZ(), 1e9f)) return;
    // Box2D's angle can hold many full turns; keeping them stops joints from seeing a jump when
    // only the position changed.
    float angle = nearestAngle(body_->GetAngle(), t.rotationZ() * kDeg2Rad);
    body_->SetTransform(toB2(t.position2()), angle);
    body_->SetAwake(true);
    Vec3 scale = t.lossyScale();
    // Shapes are rebuilt for a new scale only, as a plain move leaves them valid in the body's own
    // frame.
    if (scale == syncedScale_) return;
    syncedScale_ = scale;
    for (Collider2D* c : collidersOnBody()) c->refresh();
}

// Needs a live body. One collider can own several fixtures, so each is listed once, at its first
// fixture.
std::vector<Collider2D*> RigidBody2D::collidersOnBody() const {
    std::vector<Collider2D*> out;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        auto* c = static_cast<Collider2D*>(HandleTable::component(unpackHandle(f->GetUserData().pointer)));
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

// True while prepareStep or finishStep has something to do for this body beyond the plain step.
// Code that changes one of these fields between steps calls noteStepWork to bring the stored flag
// up to date.
bool RigidBody2D::hasStepWork() const {
    return hasMoveTarget_ || hasRotationTarget_ || movedLinear_ || movedAngular_ || freezePositionX_ ||
           continuous_ || sweptAway_.any();
}

void RigidBody2D::noteStepWork() {
    if (!body_) return;
    if (Physics2D* w = world())
        if (BodyStep2D* step = w->stepOf(*this)) step->componentWork = hasStepWork();
}

void RigidBody2D::prepareStep(BodyStep2D& step, float dt, Vec2 gravity) {
    step.wasAwake = body_->IsAwake();
    bool dynamic = body_->GetType() == b2_dynamicBody;
    if (hasMoveTarget_) {
        hasMoveTarget_ = false;
        // Tells finishStep that this velocity served only to reach the target.
        movedLinear_ = true;
        // Box2D adds gravity, then damps, then moves: aim so the step ends on the target.
        Vec2 v = (moveTarget_ - fromB2(body_->GetPosition())) / dt;
        // Undoes in advance what the solver will do. To rise 1 in 0.02 s takes 50; with drag 1 and
        // gravity -10 this gives 50 * 1.02 + 0.2 = 51.2, which the solver turns back into (51.2 -
        // 0.2) / 1.02 = 50.
        if (dynamic) v = v * (1 + dt * body_->GetLinearDamping()) - gravity * body_->GetGravityScale() * dt;
        body_->SetLinearVelocity(toB2(v));
        body_->SetAwake(true);
        step.wasAwake = true;
    }
    if (hasRotationTarget_) {
        hasRotationTarget_ = false;
        movedAngular_ = true;
        float current = body_->GetAngle();
        float w = (nearestAngle(current, rotationTarget_ * kDeg2Rad) - current) / dt;
        if (dynamic) w *= 1 + dt * body_->GetAngularDamping();
        body_->SetAngularVelocity(w);
        body_->SetAwake(true);
        step.wasAwake = true;
    }
    if (freezePositionX_) {
        // Comes after the move target, so a frozen body with a target follows it in y only.
        lockedX_ = body_->GetPosition().x;
        b2Vec2 v = body_->GetLinearVelocity();
        if (v.x != 0) body_->SetLinearVelocity(b2Vec2(0, v.y));
    }
    if (continuous_ && dynamic && step.wasAwake && body_->IsEnabled()) {
        // Runs last, on the velocity the solver will really get. What it takes off is kept for
        // finishStep to give back.
        sweptAway_ = sweepClamp(*body_, world()->filter(), dt, gravity);
        carryPastTravelLimit(dt, gravity);
    }
}

void RigidBody2D::carryPastTravelLimit(float dt, Vec2 gravity) {
    // Box2D cuts a step's travel to b2_maxTranslation without a word; stay clear of it with a margin.
    constexpr float kSolverTravel = 0.75f * b2_maxTranslation;
    // The speed gravity adds in this step; the solver applies it before moving, so it counts
    // towards the travel.
    const Vec2 fall = dt * body_->GetGravityScale() * gravity;
    const Vec2 v = fromB2(body_->GetLinearVelocity());
    const Vec2 move = dt * (v + fall);
    const float distance = glm::length(move);
    // Inside something already: no jump out of it; the contact the solver makes there comes first.
    if (distance <= kSolverTravel || sweptAway_.overlapping) return;
    // The sweep has cut the velocity to stop at the first thing on the way, so the path up to the end
    // of this move is clear: jump all but the last stretch and let the solver take that, so that the
    // contact at the end begins as it would for a slower body.
    const float keep = kSolverTravel / distance;
    // A move four times the limit keeps a quarter for the solver and jumps the other three
    // quarters here.
    body_->SetTransform(body_->GetPosition() + toB2(move * (1 - keep)), body_->GetAngle());
    // The solver adds the fall again, so it comes off here: with speed 100, fall 2 and keep 0.5
    // this is 51 - 2 = 49, which becomes 51, half of the full 102.
    const Vec2 slowed = (v + fall) * keep - fall;
    body_->SetLinearVelocity(toB2(slowed));
    // Adds to what the sweep took. In the same example 51 is stored, and 51 + 51 brings the body
    // back to 102 after the step if nothing else slowed it.
    sweptAway_.linear += v - slowed;
}

void RigidBody2D::finishStep(BodyStep2D& step) {
    // Read before the flags are cleared further down.
    step.drivenThisStep = movedLinear_ || movedAngular_;
    // Given back before the move flags are handled, so a body driven to a target still ends at
    // rest.
    if (sweptAway_.any()) {
        body_->SetLinearVelocity(body_->GetLinearVelocity() + toB2(sweptAway_.linear));
        body_->SetAngularVelocity(body_->GetAngularVelocity() + sweptAway_.angular);
        sweptAway_ = {};
    }
    if (movedLinear_) {
        movedLinear_ = false;
        // The velocity was only the means to reach the target; left in place, it would carry the
        // body past it in the next step.
        body_->SetLinearVelocity(b2Vec2(0, 0));
    }
    if (movedAngular_) {
        movedAngular_ = false;
        body_->SetAngularVelocity(0);
    }
    if (freezePositionX_) {
        b2Vec2 p = body_->GetPosition();
        b2Vec2 v = body_->GetLinearVelocity();
        if (v.x != 0) body_->SetLinearVelocity(b2Vec2(0, v.y));
        // Contacts can still push the body sideways during the solve, so x is put back while y
        // keeps what the step gave it.
        if (p.x != lockedX_) body_->SetTransform(b2Vec2(lockedX_, p.y), body_->GetAngle());
    }
    // Worked out last, when finished moves and sweeps have been cleared; a frozen or continuous
    // body still counts as having work.
    step.componentWork = hasStepWork();
}

} // namespace engine
