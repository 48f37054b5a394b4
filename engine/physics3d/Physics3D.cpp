/*
 * Mirrors the enabled bodies, colliders and hinges of a scene into a Bullet world, steps it and
 * carries the results back. markDirty() tears the Bullet side down at once, and the next step or
 * query rebuilds it; until then the components' state_ pointers are empty and must be tested.
 * physicsStep() keeps a fixed order: rebuild, push moved transforms, drive motors, simulate, write
 * poses back, report contacts. Change stamps tell a script's move from the system's own write, and
 * handles tagged on the Bullet objects lead from a hit back to its collider.
 */
#include "engine/physics3d/Physics3D.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Bullet3DState.h"

namespace engine {

namespace {

// Null when the lookup finds nothing or finds a component of another type, so callers must test
// the result.
template <class T> T* alive(Handle h) { return dynamic_cast<T*>(HandleTable::component(h)); }

// Filter groups: static colliders never meet each other; triggers only meet what can move.
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
// Bullet pairs two objects only if the group of each is in the mask of the other.
constexpr int kMoving = btBroadphaseProxy::DefaultFilter;
constexpr int kTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kAll = btBroadphaseProxy::AllFilter;

// Points closer than this count as touching.
constexpr float kTouching = 0.005f;

// `a` is the handle that sorts first, as deliverContacts() arranges, so two colliders share one
// key whichever way round Bullet reports them.
struct PairKey {
    Handle a, b;
    bool operator<(const PairKey& o) const {
        // Index in the high half, generation in the low: index 1 with generation 2 gives
        // 0x0000000100000002. This sorts the same way as lessHandle(), which decides the order
        // inside a pair.
        auto key = [](Handle h) { return (uint64_t(h.index) << 32) | h.generation; };
        return std::pair(key(a), key(b)) < std::pair(key(o.a), key(o.b));
    }
};

struct PairState {
    bool trigger = false;
    Vec3 normal{0}; // toward a
    std::vector<ContactPoint3D> points;
};

bool lessHandle(Handle x, Handle y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

// The nearest ancestor body (self included) that is switched on.
RigidBody3D* nearestBody(const Object& o) {
    // A disabled body is passed over and does not end the search, so its colliders go to the next
    // enabled body above it, or become static if there is none.
    for (const Object* p = &o; p; p = p->parent())
        if (RigidBody3D* b = p->get<RigidBody3D>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

// A mirrored object has a negative scale, but a shape needs a positive size: -2 becomes 2.
Vec3 absScale(const Object& o) { return glm::abs(o.transform().lossyScale()); }

} // namespace

// Member order matters: the dispatcher takes the address of config, and the world takes those of
// the four members before it. Destruction runs in reverse, so the world ends before the parts it
// points to.
struct Physics3D::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SpinCappedWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<Ref<RigidBody3D>> bodies;
    std::vector<Ref<Collider3D>> ownColliders; // statics and triggers
    std::vector<Ref<HingeJoint3D>> joints;
    // The pairs found by the last contact pass. They are keyed by component handles, not Bullet
    // objects, so a pair is still recognised after a rebuild.
    std::map<PairKey, PairState> pairs;
    bool built = false;
};

Physics3D::Physics3D(Scene& scene) : SceneSystem(scene), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(toBt(gravity_));
}

// The scene destroys its objects (and so the Bullet objects they own) before its systems.
Physics3D::~Physics3D() = default;

btDiscreteDynamicsWorld& Physics3D::bulletWorld() { return impl_->world; }

void Physics3D::setGravity(Vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
    // Bullet's own setGravity passes the new value to active bodies only. This loop reaches
    // sleeping ones too and wakes them, or they would stay where they came to rest under the old
    // gravity.
    for (auto& r : impl_->bodies)
        if (RigidBody3D* b = r.get())
            if (b->state_ && b->state_->body) {
                if (b->useGravity()) b->state_->body->setGravity(toBt(g));
                b->state_->body->activate(true);
            }
}

void Physics3D::reportContent(const Component& c, const std::string& field, const std::string& problem) {
    uint64_t key = (uint64_t(c.handle().index) << 32) | c.handle().generation;
    // One log line per component and field. A later report on the same field is dropped even if
    // its text differs, so a rebuild does not repeat the message.
    if (!reported_.insert({key, field}).second) return;
    logError(scene().name(), ": ", c.object().path(), ": ", field, ": ", problem);
}

// ---- building ----

void Physics3D::markDirty() {
    // The Bullet objects go now, not at the rebuild, so they never run on with outdated settings.
    // Several changes in a row cost one rebuild, as teardown() returns early when nothing is
    // built.
    dirty_ = true;
    teardown();
}

void Physics3D::teardown() {
    Impl& m = *impl_;
    if (!m.built) return;
    m.built = false;
    // Joints go before the bodies they hold.
    for (auto& r : m.joints)
        if (HingeJoint3D* j = r.get()) j->state_.reset();
    for (auto& r : m.bodies)
        if (RigidBody3D* b = r.get()) {
            if (b->state_ && b->state_->body) {
                // While the world exists the current velocity is Bullet's. It is saved here and
                // handed back by buildBody(), so a rebuild does not stop a moving body. The
                // component keeps spin in degrees per second, Bullet in radians.
                b->velocity_ = fromBt(b->state_->body->getLinearVelocity());
                b->angularVelocity_ = fromBt(b->state_->body->getAngularVelocity()) * kRad2Deg;
            }
            b->state_.reset();
        }
    for (auto& r : m.ownColliders)
        if (Collider3D* c = r.get()) c->state_.reset();
    m.joints.clear();
    m.bodies.clear();
    m.ownColliders.clear();
}

void Physics3D::rebuildIfNeeded() {
    if (!dirty_) return;
    dirty_ = false;
    teardown();
    Impl& m = *impl_;
    m.built = true;
    // Bodies come before joints because buildJoint() needs the state_ of the bodies it connects.
    for (RigidBody3D* b : scene().findAll<RigidBody3D>())
        if (b->isActiveAndEnabled()) buildBody(*b);
    for (Collider3D* c : scene().findAll<Collider3D>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!c->isTrigger() && nearestBody(c->object())) continue; // part of a body
        buildOwnCollider(*c);
    }
    for (HingeJoint3D* j : scene().findAll<HingeJoint3D>())
        if (j->isActiveAndEnabled()) buildJoint(*j);
}

void Physics3D::buildBody(RigidBody3D& b) {
    Impl& m = *impl_;
    auto st = std::make_unique<RigidBody3D::State>();
    Transform& t = b.transform();
    Quat rot = t.rotation();
    // Bullet turns a body about its origin, so the frame sits at the centre of mass and not at the
    // object's own position. syncBodies() and writeBack() convert between the two.
    Vec3 com = t.transformPoint(b.centerOfMass());
    btTransform frame = toBt(com, rot);
    btTransform inverse = frame.inverse();
    st->compound = std::make_unique<btCompoundShape>();
    // -1 means that no collider has been taken yet. The first one accepted sets friction and
    // bounciness for the whole body.
    float friction = -1, bounciness = 0;
    for (Collider3D* c : b.object().getAllInChildren<Collider3D>()) {
        // A body further down the hierarchy claims its own colliders, so only those whose nearest
        // enabled body is this one are taken.
        if (c->isTrigger() || nearestBody(c->object()) != &b) continue;
        auto* mesh = dynamic_cast<MeshCollider3D*>(c);
        if (mesh && !b.isKinematic()) {
            reportContent(*c, "MeshCollider3D.mesh",
                          "a mesh cannot be part of a moving body; make the body kinematic or use boxes");
            continue;
        }
        std::unique_ptr<btCollisionShape> shape = c->makeShape(absScale(c->object()));
        if (!shape) continue;
        Transform& ct = c->transform();
        // Places the shape relative to the centre of mass. With an unrotated, unscaled object at
        // the origin and a centre of mass of (0, 1, 0), a collider centred on the object ends up
        // at (0, -1, 0).
        btTransform child = inverse * toBt(ct.transformPoint(c->center()), ct.rotation());
        st->compound->addChildShape(child, shape.get());
        st->shapes.push_back(std::move(shape));
        // `children` must grow in step with the compound, since colliderOf() uses Bullet's child
        // index to look up the collider here. A collider that is skipped may add to neither.
        st->children.push_back(c);
        if (friction < 0) {
            friction = c->friction();
            bounciness = c->bounciness();
        }
    }
    const bool kinematic = b.isKinematic();
    // Bullet treats a mass of 0 as immovable, so a body that should move gets at least 1e-4.
    const float mass = kinematic ? 0.0f : std::max(b.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // An empty compound has no extent to compute inertia from, so a body without shapes gets a
        // plain value: mass 2 gives 0.2 about each axis. With zero inertia Bullet would not let
        // torques turn it.
        if (st->compound->getNumChildShapes() > 0)
            st->compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, st->compound.get(), inertia);
    info.m_startWorldTransform = frame;
    info.m_friction = friction < 0 ? 0.6f : friction;
    info.m_restitution = bounciness;
    info.m_linearDamping = std::clamp(b.drag(), 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(b.angularDrag(), 0.0f, 1.0f);
    st->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *st->body;
    tagOwner(body, b.handle());
    st->maxSpin = b.maxAngularVelocity() * kDeg2Rad;
    // This points into the heap-allocated State, so the address stays valid when `st` is moved
    // into b.state_ below.
    body.setUserPointer(&st->maxSpin);
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    // Must be set before addRigidBody(), which otherwise gives the body the world's gravity.
    if (!b.useGravity()) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // A factor of 0 cancels forces and impulses along that axis; 1 leaves them alone.
    body.setLinearFactor(btVector3(b.freezePosition_[0] ? 0 : 1, b.freezePosition_[1] ? 0 : 1,
                                   b.freezePosition_[2] ? 0 : 1));
    body.setAngularFactor(btVector3(b.freezeRotation_[0] ? 0 : 1, b.freezeRotation_[1] ? 0 : 1,
                                    b.freezeRotation_[2] ? 0 : 1));
    // The group is named because Bullet would by default file a kinematic body under the static
    // group, where it would miss triggers and static colliders.
    m.world.addRigidBody(&body, kMoving, kAll);
    body.setGravity(b.useGravity() ? toBt(gravity_) : btVector3(0, 0, 0));
    if (!kinematic) {
        body.setLinearVelocity(toBt(b.velocity_));
        body.setAngularVelocity(toBt(b.angularVelocity_ * kDeg2Rad));
    }
    st->world = &m.world;
    // Records the pose just used, so the next syncBodies() does not mistake it for a move.
    st->syncedStamp = t.chainChangeStamp();
    b.state_ = std::move(st);
    m.bodies.push_back(&b);
}

void Physics3D::buildOwnCollider(Collider3D& c) {
    Impl& m = *impl_;
    std::unique_ptr<btCollisionShape> shape = c.makeShape(absScale(c.object()));
    if (!shape) return;
    auto st = std::make_unique<Collider3D::State>();
    st->shape = std::move(shape);
    st->object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *st->object;
    o.setCollisionShape(st->shape.get());
    Transform& t = c.transform();
    o.setWorldTransform(toBt(t.transformPoint(c.center()), t.rotation()));
    o.setFriction(c.friction());
    o.setRestitution(c.bounciness());
    tagOwner(o, c.handle());
    // A character's capsule moves every frame and must meet triggers and wake what it touches.
    const bool moves = c.isTrigger() || c.object().get<CharacterMover>() != nullptr;
    int flags = o.getCollisionFlags();
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    // Bullet skips a pair when neither object is active. A trigger allowed to sleep would lose a
    // sleeping body that rests inside it.
    if (moves) o.setActivationState(DISABLE_DEACTIVATION);
    // Each XOR clears one bit of the full mask. With Bullet's StaticFilter of 2 and SensorTrigger
    // of 16, -1 ^ 2 ^ 16 is -19, which is every group but those two.
    if (c.isTrigger())
        m.world.addCollisionObject(&o, kTrigger, kAll ^ kStatic ^ kTrigger);
    else if (moves)
        m.world.addCollisionObject(&o, kMoving, kAll);
    else
        m.world.addCollisionObject(&o, kStatic, kAll ^ kStatic);
    st->world = &m.world;
    st->syncedStamp = t.chainChangeStamp();
    c.state_ = std::move(st);
    m.ownColliders.push_back(&c);
}

void Physics3D::buildJoint(HingeJoint3D& j) {
    Impl& m = *impl_;
    RigidBody3D* self = j.attachedBody();
    if (!self || !self->state_) {
        reportContent(j, "HingeJoint3D", "no RigidBody3D on this object to turn; the joint is left out");
        return;
    }
    RigidBody3D* other = j.connectedBody();
    // A handle that leads to no body means one was set and is gone. No handle at all is valid and
    // joins the body to the world.
    if (j.connectedBody_.handle() && !other) {
        reportContent(j, "HingeJoint3D.connectedBody", "the connected body is gone; the joint is left out");
        return;
    }
    if (other && !other->state_) return; // switched off: the joint waits for it
    Vec3 axis = j.transform().transformDirection(j.axis());
    if (glm::length(axis) < 1e-6f) return;
    axis = glm::normalize(axis);
    Vec3 anchor = j.transform().transformPoint(j.anchor());
    // A frame whose z is the axis; the hinge reads 0 in the pose it is made in.
    Vec3 helper = std::abs(axis.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // The helper must not be parallel to the axis, or the cross product vanishes; hence the switch
    // at 0.9. For an axis of (0, 0, 1), x is (0, -1, 0) and y is (1, 0, 0), and x cross y gives
    // the axis again.
    Vec3 x = glm::normalize(glm::cross(helper, axis));
    Vec3 y = glm::cross(axis, x);
    btMatrix3x3 basis(x.x, y.x, axis.x, x.y, y.y, axis.y, x.z, y.z, axis.z);
    btTransform worldFrame(basis, toBt(anchor));
    btRigidBody& a = *self->state_->body;
    auto st = std::make_unique<HingeJoint3D::State>();
    // The same world frame is expressed in the space of each body, so the two frames coincide at
    // the moment of building.
    btTransform frameA = a.getWorldTransform().inverse() * worldFrame;
    if (other) {
        btRigidBody& b = *other->state_->body;
        btTransform frameB = b.getWorldTransform().inverse() * worldFrame;
        st->hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
    } else {
        st->hinge = std::make_unique<btHingeConstraint>(a, frameA);
    }
    if (j.useLimits()) st->hinge->setLimit(j.limits().min * kDeg2Rad, j.limits().max * kDeg2Rad);
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    m.world.addConstraint(st->hinge.get(), !j.enableCollision());
    st->world = &m.world;
    j.state_ = std::move(st);
    m.joints.push_back(&j);
}

// ---- stepping ----

void Physics3D::syncStatics() {
    for (auto& r : impl_->ownColliders) {
        Collider3D* c = r.get();
        if (!c || !c->state_) continue;
        Transform& t = c->transform();
        uint64_t stamp = t.chainChangeStamp();
        // An equal stamp means there is no new pose to push, which spares resting objects the
        // update below.
        if (stamp == c->state_->syncedStamp) continue;
        c->state_->syncedStamp = stamp;
        c->state_->object->setWorldTransform(toBt(t.transformPoint(c->center()), t.rotation()));
        // Rays and sweeps find candidates by bounding box, so the box has to follow the pose
        // without waiting for a step.
        impl_->world.updateSingleAabb(c->state_->object.get());
    }
}

void Physics3D::syncBodies(float dt) {
    for (auto& r : impl_->bodies) {
        RigidBody3D* b = r.get();
        if (!b || !b->state_) continue;
        RigidBody3D::State& st = *b->state_;
        btRigidBody& body = *st.body;
        Transform& t = b->transform();
        btTransform now = body.getWorldTransform();
        uint64_t stamp = t.chainChangeStamp();
        btTransform target = now;
        bool moved = false;
        if (stamp != st.syncedStamp) {
            target = toBt(t.transformPoint(b->centerOfMass()), t.rotation());
            moved = true;
        }
        if (st.hasMoveTarget) {
            Quat rot = st.hasRotationTarget ? st.rotationTarget : t.rotation();
            // moveTarget is a position for the object, while Bullet wants the centre of mass.
            // Target (5, 0, 0), centre of mass (0, 1, 0), scale 2 and no rotation give (5, 2, 0).
            target.setOrigin(toBt(st.moveTarget + rot * (b->centerOfMass() * t.lossyScale())));
            moved = true;
        }
        if (st.hasRotationTarget) {
            target.setRotation(toBt(st.rotationTarget));
            moved = true;
        }
        // Targets serve one step only; a body that should keep moving must be given a new one.
        st.hasMoveTarget = st.hasRotationTarget = false;
        st.syncedStamp = stamp;
        if (!moved) {
            // Two equal poses read as zero velocity, so a kinematic body at rest carries nothing
            // along.
            if (b->isKinematic()) body.setInterpolationWorldTransform(now);
            continue;
        }
        if (b->isKinematic()) {
            st.driven = true;
            // Bullet takes the kinematic velocity from the two poses, so riders are carried.
            body.setInterpolationWorldTransform(now);
            // Old and new pose now differ by this step's motion: 0.1 m within 0.02 s counts as 5
            // m/s.
            body.setWorldTransform(target);
        } else {
            // A dynamic body is placed outright. Both poses are set alike so that the jump does
            // not count as motion, and the body is woken to react to its new surroundings. Its
            // velocity stays as it was.
            body.setWorldTransform(target);
            body.setInterpolationWorldTransform(target);
            body.activate(true);
        }
        (void)dt;
    }
}

void Physics3D::physicsStep(float dt) {
    Impl& m = *impl_;
    lastDt_ = dt;
    rebuildIfNeeded();
    syncStatics();
    syncBodies(dt);
    // After the rebuild, so that new hinges are driven too, and before the step that uses the
    // motor settings.
    for (auto& r : m.joints)
        if (HingeJoint3D* j = r.get()) j->driveMotor(dt);
    // With 0 substeps Bullet advances once by exactly dt and does not split it. For a dt of 0
    // nothing is simulated, but contacts are still compared and reported.
    if (dt > 0) m.world.stepSimulation(dt, 0, dt);
    writeBack();
    syncStatics(); // triggers under bodies follow them
    deliverContacts();
}

void Physics3D::writeBack() {
    for (auto& r : impl_->bodies) {
        RigidBody3D* b = r.get();
        if (!b || !b->state_) continue;
        // A kinematic body follows its Transform, so there is nothing to write unless syncBodies()
        // gave it a new pose in this step.
        if (b->isKinematic() && !b->state_->driven) continue;
        b->state_->driven = false;
        btRigidBody& body = *b->state_->body;
        // A sleeping body has not moved, so its Transform and stamp are left untouched.
        if (!body.isActive()) continue;
        const btTransform& pose = body.getWorldTransform();
        Quat rot = fromBt(pose.getRotation());
        Transform& t = b->transform();
        t.setRotation(rot);
        // The reverse of the conversion in syncBodies(): an origin of (5, 2, 0) less the scaled
        // offset (0, 2, 0) gives (5, 0, 0).
        t.setPosition(fromBt(pose.getOrigin()) - rot * (b->centerOfMass() * t.lossyScale()));
        // Taken after the write; otherwise the next syncBodies() would read it as a script's move,
        // place the body again and keep it awake.
        b->state_->syncedStamp = t.chainChangeStamp();
    }
}

// ---- queries ----

namespace {

// Triggers are built with CF_NO_CONTACT_RESPONSE, so sweeps, rays and depenetration pass through
// them.
bool solid(const btCollisionObject* o) { return o->hasContactResponse(); }

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 dir;
    const btCompoundShape* hitCompound = nullptr;
    int childIndex = -1;
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s)
        : ClosestConvexResultCallback(from, to), self(s), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && solid(o) && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > -1e-4f) return 1; // a surface the motion leaves
        // Has to run before the base call, which lowers m_closestHitFraction to this hit. For a
        // compound shape Bullet passes the child's index in m_triangleIndex.
        if (r.m_hitFraction < m_closestHitFraction) {
            childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        }
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
};

} // namespace

Collider3D* Physics3D::colliderOf(const btCollisionObject& o, int childIndex) const {
    Component* owner = HandleTable::component(ownerOf(o));
    if (auto* c = dynamic_cast<Collider3D*>(owner)) return c;
    if (auto* b = dynamic_cast<RigidBody3D*>(owner)) {
        if (!b->state_ || b->state_->children.empty()) return nullptr;
        // An index of -1, or one outside the list, falls back to the first child, so a hit on a
        // body with colliders still names one of them.
        if (childIndex < 0 || childIndex >= int(b->state_->children.size())) childIndex = 0;
        return b->state_->children[size_t(childIndex)].get();
    }
    return nullptr;
}

const btCollisionObject* Physics3D::collisionObjectOf(const Collider3D& c) const {
    // Statics and triggers have an object of their own. For a collider that is part of a body this
    // is the body's object, so excluding it from a query excludes the body's other colliders too.
    if (c.state_ && c.state_->object) return c.state_->object.get();
    RigidBody3D* b = c.attachedBody();
    return b && b->state_ ? b->state_->body.get() : nullptr;
}

std::optional<Physics3D::Sweep> Physics3D::sweep(const btConvexShape& shape, const Collider3D& self, Vec3 from,
                                                 Vec3 to, Quat rotation) {
    rebuildIfNeeded();
    // SweepCallback normalises to - from, which needs a length above zero.
    if (glm::length(to - from) < 1e-7f) return std::nullopt;
    btTransform a = toBt(from, rotation), b = toBt(to, rotation);
    SweepCallback cb(a.getOrigin(), b.getOrigin(), collisionObjectOf(self));
    impl_->world.convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit() || !cb.m_hitCollisionObject) return std::nullopt;
    Sweep s;
    s.collider = colliderOf(*cb.m_hitCollisionObject, cb.childIndex);
    s.fraction = cb.m_closestHitFraction;
    s.point = fromBt(cb.m_hitPointWorld);
    s.normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
    return s;
}

Vec3 Physics3D::depenetration(const btConvexShape& shape, const Collider3D& self, Vec3 at, Quat rotation) {
    rebuildIfNeeded();
    struct Deepest : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        const btCollisionObject* self;
        btVector3 push{0, 0, 0};
        float depth = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && solid(o);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet reports overlap as a negative distance: -0.03 is a depth of 0.03. Since depth
            // starts at 0, points that are still apart are ignored.
            float d = -cp.getDistance();
            if (d <= depth) return 0;
            depth = d;
            // The normal points from the second object to the first.
            push = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            return 0;
        }
    };
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    Vec3 total(0);
    // Leaving the deepest overlap can leave or create another, so the test repeats from the new
    // place. At 0.1 into a floor and 0.05 into a wall, the first pass moves up, the second
    // sideways, and the third finds nothing and stops. After four passes some overlap may remain.
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(toBt(at + total, rotation));
        Deepest cb;
        cb.probe = &probe;
        cb.self = collisionObjectOf(self);
        impl_->world.contactTest(&probe, cb);
        if (cb.depth < 1e-4f) break;
        total += fromBt(cb.push) * cb.depth;
    }
    return total;
}

std::optional<RaycastHit3D> Physics3D::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    if (glm::length(direction) < 1e-7f || maxDistance <= 0) return std::nullopt;
    // The query is const for callers, yet the world is built lazily and may have to be made here.
    const_cast<Physics3D*>(this)->rebuildIfNeeded();
    Vec3 to = origin + glm::normalize(direction) * maxDistance;
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int childIndex = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return solid(o) && ClosestRayResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // As in SweepCallback, the index is noted before the base call changes the closest
            // fraction.
            if (r.m_hitFraction < m_closestHitFraction)
                childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(toBt(origin), toBt(to));
    impl_->world.rayTest(toBt(origin), toBt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit3D hit;
    hit.collider = colliderOf(*cb.m_collisionObject, cb.childIndex);
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
    // The fraction is relative to the whole ray: 0.25 of a maxDistance of 8 is 2.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

// ---- contact hooks ----

namespace {

using Hook = void (Component::*)(const Contact3D&);

Vec3 velocityOf(Collider3D* c) {
    // Colliders without a body count as standing still.
    RigidBody3D* b = c ? c->attachedBody() : nullptr;
    return b ? b->velocity() : Vec3(0);
}

// Calls `hook` on the components of the collider's object and, when its body is on an ancestor, of
// the body's object; both colliders are looked up again before every call.
void deliver(Hook hook, Handle selfH, Handle otherH, Vec3 normal, const std::vector<ContactPoint3D>& points) {
    Collider3D* self = alive<Collider3D>(selfH);
    Collider3D* other = alive<Collider3D>(otherH);
    if (!self || !other) return;
    Contact3D contact;
    contact.collider = self;
    contact.otherCollider = other;
    contact.otherObject = &other->object();
    contact.otherBody = other->attachedBody();
    contact.points = points;
    // The stored points carry the normal toward the first collider of the pair, while deliver()
    // also runs for the second with the opposite sign. This copy is turned to suit the receiver.
    for (auto& p : contact.points) p.normal = normal;
    contact.normal = normal;
    contact.relativeVelocity = velocityOf(other) - velocityOf(self);
    RigidBody3D* body = self->attachedBody();
    Ref<Object> targets[2] = {&self->object(), nullptr};
    // Without this comparison an object holding both collider and body would get the hook twice.
    if (body && &body->object() != &self->object()) targets[1] = &body->object();
    for (auto& target : targets) {
        for (size_t i = 0;; ++i) {
            Object* o = target.get();
            // Target and list size are read anew on each pass, because a hook may destroy the
            // object, switch it off or change its components.
            if (!o || !o->activeInHierarchy() || i >= o->components().size()) break;
            if (!alive<Collider3D>(selfH) || !alive<Collider3D>(otherH)) return;
            Component* c = o->components()[i].get();
            if (c->isActiveAndEnabled()) (c->*hook)(contact);
        }
    }
}

} // namespace

void Physics3D::deliverContacts() {
    Impl& m = *impl_;
    std::map<PairKey, PairState> now;
    btDispatcher& d = *m.world.getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* pm = d.getManifoldByIndexInternal(i);
        for (int k = 0; k < pm->getNumContacts(); ++k) {
            btManifoldPoint& cp = pm->getContactPoint(k);
            // Bullet keeps points for shapes that are near but still apart. A gap of 0.004 counts
            // as touching, one of 0.01 does not.
            if (cp.getDistance() > kTouching) continue;
            Collider3D* a = colliderOf(*pm->getBody0(), cp.m_index0);
            Collider3D* b = colliderOf(*pm->getBody1(), cp.m_index1);
            if (!a || !b || a == b) continue;
            Vec3 normal = fromBt(cp.m_normalWorldOnB); // from b toward a
            Vec3 point = fromBt(cp.getPositionWorldOnB());
            // Puts the smaller handle first to match PairKey, and flips the normal with the swap
            // so that it still points toward `a`.
            if (lessHandle(b->handle(), a->handle())) {
                std::swap(a, b);
                normal = -normal;
            }
            // Two colliders can share several contact points, and all of them collect in one
            // entry. The pair's normal is that of the last point read.
            PairState& p = now[{a->handle(), b->handle()}];
            p.trigger = a->isTrigger() || b->isTrigger();
            p.normal = normal;
            if (!p.trigger) p.points.push_back({point, normal, cp.getDistance()});
        }
    }
    std::map<PairKey, PairState> before = std::move(m.pairs);
    // The new set is stored before hooks run, and the loops below walk the local maps, so a hook
    // cannot change what is being iterated.
    m.pairs = now;
    for (auto& [key, p] : now) {
        // A pair absent from the previous pass has just begun. Solid pairs are told of begin and
        // end only, while triggers also get a stay call on each later pass.
        bool began = before.find(key) == before.end();
        Hook hook = p.trigger ? (began ? &Component::onTriggerBegin3D : &Component::onTriggerStay3D)
                              : (began ? &Component::onContactBegin3D : nullptr);
        if (!hook) continue;
        deliver(hook, key.a, key.b, p.normal, p.points);
        deliver(hook, key.b, key.a, -p.normal, p.points);
    }
    // Pairs seen last time but not now have ended. The stored flag and normal are used, as there
    // is no current contact to read them from. If either collider is gone, deliver() returns
    // without calling the hook.
    for (auto& [key, p] : before) {
        if (now.find(key) != now.end()) continue;
        Hook hook = p.trigger ? &Component::onTriggerEnd3D : &Component::onContactEnd3D;
        deliver(hook, key.a, key.b, p.normal, {});
        deliver(hook, key.b, key.a, -p.normal, {});
    }
}

} // namespace engine
