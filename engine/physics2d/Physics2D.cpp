#include "engine/physics2d/Physics2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/CollisionFilter2D.h"
#include "engine/physics2d/ContactRecorder2D.h"
#include "engine/physics2d/PhysicsSettings2D.h"

namespace engine {

namespace {

// Handles in the world's lists were taken from components of that type, and a stale handle reads
// null, so the cast needs no check.
template <class T> T* alive(const Ref<T>& r) { return static_cast<T*>(HandleTable::component(r.handle())); }
template <class T> T* alive(Handle h) { return static_cast<T*>(HandleTable::component(h)); }

// A contact hook and its bit in Component::silentHooks2D().
struct Hook {
    void (Component::*call)(const Contact2D&);
    Component::Hook2D bit;
};
constexpr Hook kContactBegin{&Component::onContactBegin, Component::kContactBeginHook};
constexpr Hook kContactEnd{&Component::onContactEnd, Component::kContactEndHook};
constexpr Hook kTriggerBegin{&Component::onTriggerBegin, Component::kTriggerBeginHook};
constexpr Hook kTriggerStay{&Component::onTriggerStay, Component::kTriggerStayHook};
constexpr Hook kTriggerEnd{&Component::onTriggerEnd, Component::kTriggerEndHook};

Vec2 velocityOf(Handle collider) {
    Collider2D* c = alive<Collider2D>(collider);
    RigidBody2D* b = c ? c->attachedBody() : nullptr;
    return b ? b->velocity() : Vec2(0);
}

// The per-body passes are bound by memory latency, thousands of bodies each touching its Box2D body
// and its transform: ask for those a few entries ahead (the entries themselves are read in order).
// Every line of the transform, and of the Box2D body its pose, flags and velocities (the first 80
// bytes), wherever the allocator put them.
// Forced inline: GCC takes a function that only prefetches for one without effects and drops the
// call, prefetches and all.
constexpr size_t kAhead = 16;
[[gnu::always_inline]] inline void prefetchLines(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    __builtin_prefetch(c);
    __builtin_prefetch(c + 64);
    if (bytes > 64) __builtin_prefetch(c + bytes - 1);
}
// A sync that reads no transform (nothing but the last write-back touched one) wants the body only.
[[gnu::always_inline]] inline void prefetchAhead(const std::vector<BodyStep2D>& steps, size_t i,
                                                 bool transforms = true) {
    if (i + kAhead >= steps.size()) return;
    const BodyStep2D& e = steps[i + kAhead];
    if (!e.body) return;
    prefetchLines(e.body, 80);
    if (transforms) prefetchLines(e.transform, sizeof(Transform));
}

} // namespace

Physics2D::Physics2D(Scene& scene)
    : SceneSystem(scene), filter_(std::make_unique<CollisionFilter2D>()),
      contacts_(std::make_unique<ContactRecorder2D>()) {
    PhysicsSettings2D settings = PhysicsSettings2D::load(scene.runtime().contentPath("physics.json"));
    world_ = std::make_unique<b2World>(toB2(settings.gravity));
    world_->SetContactFilter(filter_.get());
    world_->SetContactListener(contacts_.get());
    world_->SetContinuousPhysics(false); // see docs/physics.md: fast bodies are swept instead
    velocityIterations = settings.velocityIterations;
    positionIterations = settings.positionIterations;
    layerNames_ = settings.layerNames;
    for (auto [a, b] : settings.noCollision) filter_->setLayerCollision(a, b, false);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
}

// Components are gone by now (the scene destroys objects before its systems); the world takes its
// bodies with it.
Physics2D::~Physics2D() = default;

Vec2 Physics2D::gravity() const { return fromB2(world_->GetGravity()); }
void Physics2D::setGravity(Vec2 g) {
    world_->SetGravity(toB2(g));
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void Physics2D::setAllowSleeping(bool on) { world_->SetAllowSleeping(on); }

bool Physics2D::layersCollide(int a, int b) const { return filter_->layersCollide(a, b); }

void Physics2D::setLayerCollision(int a, int b, bool collide) {
    if (filter_->layersCollide(a, b) == collide) return;
    filter_->setLayerCollision(a, b, collide);
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

int Physics2D::layerIndex(const std::string& name) const {
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (!name.empty() && layerNames_[i] == name) return int(i);
    return -1;
}

void Physics2D::ignoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (filter_->ignoring(a.handle(), b.handle()) == ignore) return;
    filter_->ignore(a.handle(), b.handle(), ignore);
    for (b2Fixture* f : a.fixtures()) f->Refilter();
    for (b2Fixture* f : b.fixtures()) f->Refilter();
}

bool Physics2D::isIgnoringCollision(const Collider2D& a, const Collider2D& b) const {
    if (a.collisionGroup() != 0 && a.collisionGroup() == b.collisionGroup()) return true;
    return filter_->ignoring(a.handle(), b.handle());
}

void Physics2D::ignoreCollisionsWithin(Object& root) {
    uint32_t group = filter_->newGroup();
    for (Collider2D* c : root.getAllInChildren<Collider2D>(true)) c->setCollisionGroup(group);
}

bool Physics2D::locked() const { return world_->IsLocked(); }
void Physics2D::defer(std::function<void()> change) { deferred_.push_back(std::move(change)); }

BodyStep2D* Physics2D::stepOf(const RigidBody2D& body) {
    if (body.stepSlot_ >= steps_.size() || steps_[body.stepSlot_].owner != body.handle()) return nullptr;
    return &steps_[body.stepSlot_];
}

BodyStep2D& Physics2D::addBody(RigidBody2D& body) {
    BodyStep2D* step = stepOf(body);
    if (!step) {
        body.stepSlot_ = uint32_t(steps_.size());
        step = &steps_.emplace_back();
        step->owner = body.handle();
        step->component = &body;
        bodiesUnsorted_ = true;
    }
    step->body = body.box2dBody();
    step->transform = &body.transform();
    step->componentWork = body.hasStepWork();
    return *step;
}

void Physics2D::bodyLetGo(RigidBody2D& body) {
    if (BodyStep2D* step = stepOf(body)) step->body = nullptr;
}

void Physics2D::addCollider(Collider2D& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    colliders_.push_back(&collider);
}
void Physics2D::requestAttach(Collider2D& collider) { pendingAttach_.push_back(&collider); }
void Physics2D::requestJoin(Joint2D& joint) { pendingJoin_.push_back(&joint); }
void Physics2D::addEffector(AreaEffector2D& effector) {
    for (auto& e : effectors_)
        if (e == &effector) return;
    effectors_.push_back(&effector);
}

// ---- the step ----

void Physics2D::attachPending() {
    if (pendingAttach_.empty()) return;
    std::vector<Ref<Collider2D>> pending;
    pending.swap(pendingAttach_);
    for (auto& r : pending)
        if (Collider2D* c = alive(r); c && c->wantsFixtures() && !c->attached()) c->attach();
}

void Physics2D::joinPending() {
    if (pendingJoin_.empty()) return;
    std::vector<Ref<Joint2D>> pending;
    pending.swap(pendingJoin_);
    for (auto& r : pending) {
        Joint2D* j = alive(r);
        if (!j || !j->isActiveAndEnabled() || j->isJoined()) continue;
        if (!j->tryJoin()) pendingJoin_.push_back(r);
    }
}

void Physics2D::syncColliders() {
    size_t kept = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = alive(colliders_[i]);
        if (!c || !c->registered_) continue;
        if (!c->watchesTransforms()) {
            c->registered_ = false;
            continue;
        }
        c->syncFromTransform();
        colliders_[kept++] = colliders_[i];
    }
    colliders_.resize(kept);
}

Physics2D::SceneMarks Physics2D::SceneMarks::now() {
    return {Transform::currentStamp(), Object::treeStamp(), Object::layerStamp()};
}

void Physics2D::syncBody(BodyStep2D& step, SyncPass& pass) {
    if (pass.layersChanged) step.component->syncLayer();
    if (uint64_t stamp = step.chainStamp(pass); stamp != step.syncedStamp)
        step.component->teleportToTransform(step, stamp);
}

void Physics2D::syncBodies(float dt) {
    const SceneMarks marks = SceneMarks::now();
    const bool treeChanged = marks.tree != atSync_.tree;
    quietSync_ = !bodiesUnsorted_ && marks == afterWriteBack_;
    SyncPass pass{marks.layers != atSync_.layers, marks.tree};
    atSync_ = marks;
    const Vec2 g = gravity();
    auto sync = [&](BodyStep2D& step) {
        if (!quietSync_) syncBody(step, pass);
        if (step.componentWork)
            step.component->prepareStep(step, dt, g);
        else
            step.wasAwake = step.body->IsAwake();
    };
    // Drops the entries of bodies that let go of Box2D; when the order stands, syncs the others on
    // the way.
    const bool reorder = bodiesUnsorted_ || treeChanged;
    size_t kept = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        prefetchAhead(steps_, i, !quietSync_);
        if (!steps_[i].body) continue;
        if (kept != i) {
            steps_[kept] = steps_[i];
            steps_[kept].component->stepSlot_ = uint32_t(kept);
        }
        BodyStep2D& step = steps_[kept++];
        if (!reorder) sync(step);
    }
    steps_.resize(kept);
    if (!reorder) return;
    if (bodiesUnsorted_) {
        // Parents before children, so nested bodies write their world pose over their parent's.
        std::vector<std::pair<int, size_t>> byDepth;
        for (size_t i = 0; i < steps_.size(); ++i) byDepth.emplace_back(steps_[i].component->depth(), i);
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<BodyStep2D> sorted;
        sorted.reserve(steps_.size());
        for (auto& [depth, i] : byDepth) {
            sorted.push_back(steps_[i]);
            sorted.back().component->stepSlot_ = uint32_t(sorted.size() - 1);
        }
        steps_.swap(sorted);
        bodiesUnsorted_ = false;
    }
    // A new body or a new parent may put a body above another.
    for (BodyStep2D& step : steps_) step.component->findBodyAbove(step);
    for (BodyStep2D& step : steps_) sync(step);
}

// A body is pushed once per effector however many of its colliders touch the zone: the partners are
// gathered, then sorted so each body appears once (the force is the same, so the order is free).
void Physics2D::applyEffectors() {
    size_t kept = 0;
    for (size_t i = 0; i < effectors_.size(); ++i) {
        AreaEffector2D* e = alive(effectors_[i]);
        if (!e) continue;
        effectors_[kept++] = effectors_[i];
        if (!e->isActiveAndEnabled()) continue;
        Vec2 force = e->stepForce();
        pushed_.clear();
        for (auto& component : e->object().components()) {
            auto* zone = dynamic_cast<Collider2D*>(component.get());
            if (!zone || !zone->isTrigger() || !zone->attached()) continue;
            contacts_->forEachSensorPartner(zone->handle(), [&](Handle other) {
                Collider2D* c = alive<Collider2D>(other);
                RigidBody2D* body = c ? c->attachedBody() : nullptr;
                if (body && body->box2dBody() && !c->isTrigger()) pushed_.push_back(body->box2dBody());
            });
        }
        std::sort(pushed_.begin(), pushed_.end());
        pushed_.erase(std::unique(pushed_.begin(), pushed_.end()), pushed_.end());
        for (b2Body* body : pushed_) body->ApplyForceToCenter(toB2(force), true);
    }
    effectors_.resize(kept);
}

bool Physics2D::bodyAboveMayHaveMoved(const BodyStep2D& step) {
    if (!step.hasBodyAbove) return false;
    RigidBody2D* above = alive(step.component->bodyAbove_);
    const BodyStep2D* aboveStep = above && above->box2dBody() ? stepOf(*above) : nullptr;
    return !aboveStep || aboveStep->movedInStep == writeBacks_;
}

void Physics2D::writeBack() {
    ++writeBacks_;
    // Nothing outside the write-backs changed the scene since the last one: parents without a body
    // above have stood still since then.
    const bool untouched = !bodiesUnsorted_ && SceneMarks::now() == atSync_;
    if (!quietSync_ || !untouched) stillSince_ = writeBacks_;
    const WriteBackPass pass{writeBacks_, stillSince_, Object::treeStamp()};
    bool inStep = untouched;
    for (size_t i = 0; i < steps_.size(); ++i) {
        prefetchAhead(steps_, i);
        BodyStep2D& step = steps_[i];
        if (!step.body) continue;
        // Asleep before and after: Box2D left its pose alone, so only an ancestor body that passed
        // its pose on (written just before: parents come first) asks for a write.
        if (step.sleptThroughStep()) {
            step.drivenThisStep = false;
            if (!bodyAboveMayHaveMoved(step)) continue;
        } else {
            if (step.broken()) {
                step.component->dropBroken();
                continue;
            }
            if (step.componentWork)
                step.component->finishStep(step);
            else
                step.drivenThisStep = false;
        }
        step.movedInStep = writeBacks_;
        if (!step.writeToTransform(pass)) inStep = false;
    }
    afterWriteBack_ = inStep ? SceneMarks::now() : SceneMarks{};
}

void Physics2D::physicsStep(float dt) {
    if (dt <= 0) return;
    lastDt_ = dt;
    attachPending();
    syncColliders();
    syncBodies(dt);
    joinPending();
    applyEffectors();
    world_->Step(dt, velocityIterations, positionIterations);
    std::vector<std::function<void()>> later;
    later.swap(deferred_);
    for (auto& change : later) change();
    writeBack();
    deliverContacts();
}

// ---- contact hooks ----

namespace {

struct Side {
    Handle self, other;
    Vec2 velocity, otherVelocity;
    Vec2 normal; // toward self
};

// Calls `hook` on the components of the collider's object and, when its body is on an ancestor, of
// the body's object, skipping those known not to override it; both colliders are looked up again
// before every call.
void deliver(Hook hook, const Side& side, const ContactPoints2D& points) {
    Collider2D* self = alive<Collider2D>(side.self);
    Collider2D* other = alive<Collider2D>(side.other);
    if (!self || !other) return;
    Contact2D contact;
    contact.collider = self;
    contact.otherCollider = other;
    contact.otherObject = &other->object();
    contact.otherBody = other->attachedBody();
    contact.points = points;
    contact.normal = side.normal;
    contact.velocity = side.velocity;
    contact.relativeVelocity = side.otherVelocity - side.velocity;
    RigidBody2D* body = self->attachedBody();
    Ref<Object> targets[2] = {&self->object(), nullptr};
    if (body && &body->object() != &self->object()) targets[1] = &body->object();
    for (auto& target : targets) {
        for (size_t i = 0;; ++i) {
            Object* o = target.get();
            if (!o || !o->activeInHierarchy() || i >= o->components().size()) break;
            Component* c = o->components()[i].get();
            if ((c->silentHooks2D() & hook.bit) || !c->isActiveAndEnabled()) continue;
            if (!alive<Collider2D>(side.self) || !alive<Collider2D>(side.other)) return;
            (c->*hook.call)(contact);
        }
    }
}

// Asks for what the step's records will reach before the hooks run, one layer at a time: the
// colliders, then their objects and bodies, then the objects' component lists, then the components.
// The fetches of all records overlap, where the delivery would wait for each in turn. Forced inline,
// as for the passes' fetch-ahead.
[[gnu::always_inline]] inline void prefetchListeners(const std::vector<ContactRecorder2D::Event>& events) {
    auto eachCollider = [&](auto visit) {
        for (const ContactRecorder2D::Event& e : events)
            for (Handle h : {e.a, e.b})
                if (const Collider2D* c = alive<Collider2D>(h)) visit(*c);
    };
    eachCollider([](const Collider2D& c) { __builtin_prefetch(&c); });
    eachCollider([](const Collider2D& c) {
        const char* object = reinterpret_cast<const char*>(&c.object());
        __builtin_prefetch(object);
        __builtin_prefetch(object + 64);
        if (const RigidBody2D* body = c.attachedBody()) __builtin_prefetch(body);
    });
    eachCollider([](const Collider2D& c) { __builtin_prefetch(c.object().components().data()); });
    eachCollider([](const Collider2D& c) {
        for (const auto& component : c.object().components()) __builtin_prefetch(component.get());
    });
}

} // namespace

void Physics2D::deliverContacts() {
    const std::vector<ContactRecorder2D::Event>& events = contacts_->takeEvents();
    prefetchListeners(events);
    for (const ContactRecorder2D::Event& e : events) {
        Hook hook = e.sensor ? (e.begin ? kTriggerBegin : kTriggerEnd) : (e.begin ? kContactBegin : kContactEnd);
        deliver(hook, {e.a, e.b, e.velocityA, e.velocityB, -e.normal}, e.pointsAlong(-e.normal));
        deliver(hook, {e.b, e.a, e.velocityB, e.velocityA, e.normal}, e.pointsAlong(e.normal));
    }
    for (const ContactRecorder2D::SensorPair& p : contacts_->sensorPairs()) {
        Vec2 va = velocityOf(p.a), vb = velocityOf(p.b);
        deliver(kTriggerStay, {p.a, p.b, va, vb, {}}, {});
        deliver(kTriggerStay, {p.b, p.a, vb, va, {}}, {});
    }
}

} // namespace engine
