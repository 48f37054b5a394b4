#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/CollisionFilter2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonDecomposition2D.h"
#include "engine/physics2d/PolygonInset2D.h"
#include "engine/physics2d/PolygonSlabs2D.h"

namespace engine {

namespace {

RigidBody2D* bodyOf(const Ref<RigidBody2D>& r) {
    return static_cast<RigidBody2D*>(HandleTable::component(r.handle()));
}

// Maps points of the collider's object space into the space of the body it sits on.
struct ShapeMapping {
    glm::mat4 toWorld;
    Vec2 bodyPosition;
    float bodyAngle; // radians
    float radiusScale;
    Vec2 operator()(Vec2 p) const {
        Vec2 w = Vec2(toWorld * glm::vec4(p, 0, 1)) - bodyPosition;
        float c = std::cos(-bodyAngle), s = std::sin(-bodyAngle);
        return Vec2(c * w.x - s * w.y, s * w.x + c * w.y);
    }
};

std::vector<b2Vec2> toB2(const std::vector<Vec2>& points) {
    std::vector<b2Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(engine::toB2(p));
    return out;
}

// Static outlines are cut into slabs a figure's reach wide, so a segment on the ground overlaps a
// few pieces and not dozens of long ear-clipped slivers.
constexpr SlabLimits kStaticSlabs{3.5f, 4.0f};

// How far a solid outline's pieces sit below its chain skin. Bodies slide on the smooth skin; the
// pieces' upright seams would snag them, so only what sinks deeper than this meets a piece. Less
// than the thinnest half-thickness in content (a figure's forearm is 0.09, a rover's mast 0.06): a
// body pushed down onto the pieces still has its centre above the one-sided skin, which then
// lifts it back out. Ten times the slop a resting body sinks in, so what merely lies never touches.
constexpr float kBackingInset = 10 * b2_linearSlop;

// Box2D asserts on slivers and on chains with repeated points; such pieces are left out.
bool usablePolygon(const std::vector<Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > size_t(b2_maxPolygonVertices)) return false;
    std::vector<Vec2> hull = convexHull(cleanOutline(pts, 0.5f * b2_linearSlop));
    return hull.size() >= 3 && std::fabs(signedArea2(hull)) > 4 * b2_linearSlop * b2_linearSlop;
}

// One fixture for a capsule: a box half a slop thin along the axis, reaching that far past the
// end centres, rounded out to the radius: exact along the sides and at the tips, within a
// thousandth at the shoulders. Box2D collides, sweeps and bounds it with the rounding (see
// RoundedShape2D.h for mass and ray casts). None when the ends (nearly) meet: a circle then.
std::optional<b2PolygonShape> capsuleShape(Vec2 a, Vec2 b, float radius) {
    constexpr float kCoreHalfWidth = 0.5f * b2_linearSlop;
    const Vec2 axis = b - a;
    const float halfLength = 0.5f * glm::length(axis);
    if (halfLength <= 0.5f * b2_linearSlop || radius <= 2 * kCoreHalfWidth) return std::nullopt;
    b2PolygonShape core;
    core.SetAsBox(halfLength + kCoreHalfWidth, kCoreHalfWidth, engine::toB2(0.5f * (a + b)), std::atan2(axis.y, axis.x));
    core.m_radius = radius - kCoreHalfWidth;
    return core;
}

} // namespace

void Collider2D::fields(FieldList<Collider2D>& f) {
    using C = Collider2D;
    f.prop<Vec2>(
        "offset", [](const C& c) { return c.offset_; }, [](C& c, const Vec2& v) { c.setOffset(v); });
    f.prop<bool>(
        "isTrigger", [](const C& c) { return c.isTrigger_; }, [](C& c, const bool& v) { c.setTrigger(v); });
    f.prop<float>(
        "friction", [](const C& c) { return c.friction_; }, [](C& c, const float& v) { c.setFriction(v); });
    f.prop<float>(
        "bounciness", [](const C& c) { return c.bounciness_; },
        [](C& c, const float& v) { c.setBounciness(v); });
    f.prop<float>(
        "density", [](const C& c) { return c.density_; }, [](C& c, const float& v) { c.setDensity(v); });
}

Physics2D* Collider2D::world() const { return scene().findSystem<Physics2D>(); }

RigidBody2D* Collider2D::attachedBody() const { return attached_ ? bodyHoldingFixtures() : nearestBody(); }

RigidBody2D* Collider2D::bodyHoldingFixtures() const { return ownsStaticBodies_ ? nullptr : bodyOf(body_); }

uint16_t Collider2D::movingRole() const {
    RigidBody2D* owner = bodyHoldingFixtures();
    return owner && owner->continuous() ? CollisionFilter2D::kContinuous : 0;
}

RigidBody2D* Collider2D::nearestBody() const {
    for (Object* o = &object(); o; o = o->parent())
        if (auto* b = o->get<RigidBody2D>(); b && b->box2dBody()) return b;
    return nullptr;
}

// ---- settings ----

void Collider2D::setTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    refresh();
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    refresh();
}

void Collider2D::setFriction(float f) {
    friction_ = f;
    for (b2Fixture* fx : fixtures_) fx->SetFriction(f);
}

void Collider2D::setBounciness(float b) {
    bounciness_ = b;
    for (b2Fixture* fx : fixtures_) fx->SetRestitution(b);
}

void Collider2D::setDensity(float d) {
    density_ = d;
    if (isTrigger_) return;
    for (b2Fixture* fx : fixtures_) fx->SetDensity(d);
    if (RigidBody2D* b = attachedBody()) b->applyMass();
}

// ---- lifetime ----

void Collider2D::onEnable() {
    Physics2D& w = scene().system<Physics2D>();
    if (w.locked())
        w.resyncAfterStep(*this);
    else if (!attached_)
        attach();
}

// Not through resync: while its object is being destroyed the component still reads as enabled.
void Collider2D::onDisable() {
    Physics2D* w = world();
    if (w && w->locked())
        w->resyncAfterStep(*this);
    else
        detach();
}

void Collider2D::resync() {
    if (wantsFixtures() && !attached_)
        attach();
    else if (!wantsFixtures() && attached_)
        detach();
}

void Collider2D::refresh() {
    if (!attached_) return;
    if (Physics2D* w = world(); w && w->locked()) {
        // Box2D makes no fixtures mid-step: rebuild right after it.
        Ref<Collider2D> self(this);
        w->defer([self] {
            if (Collider2D* c = self.get()) c->refresh();
        });
        return;
    }
    detach();
    attach();
}

void Collider2D::attach() {
    Physics2D& w = scene().system<Physics2D>();
    RigidBody2D* rb = nearestBody();
    if (rb) {
        body_ = rb;
        createFixtures(rb->box2dBody(), rb->object());
        rb->applyMass();
    } else {
        ownsStaticBodies_ = true;
        createFixtures(nullptr, object());
    }
    attached_ = true;
    syncedStamp_ = relativeStamp();
    syncedScale_ = transform().lossyScale();
    syncedLayer_ = object().layer();
    if (watchesTransforms()) w.addCollider(*this);
}

// On its body's own object the body watches the transform and the layer for it.
bool Collider2D::watchesTransforms() const {
    if (!attached_) return false;
    RigidBody2D* rb = bodyHoldingFixtures();
    return !rb || &rb->object() != &object();
}

void Collider2D::layerChanged(int layer) {
    syncedLayer_ = layer;
    applyFilter();
}

void Collider2D::detach() {
    if (!attached_) return;
    destroyFixtures();
    attached_ = false;
}

void Collider2D::forgetFixtures() {
    fixtures_.clear();
    body_ = nullptr;
    attached_ = false;
}

void Collider2D::destroyFixtures() {
    Physics2D* w = world();
    if (ownsStaticBodies_) {
        for (b2Body* b : ownStaticBodies_) w->box2dWorld().DestroyBody(b);
        ownStaticBodies_.clear();
        ownsStaticBodies_ = false;
    } else if (RigidBody2D* rb = bodyOf(body_); rb && rb->box2dBody()) {
        for (b2Fixture* f : fixtures_) rb->box2dBody()->DestroyFixture(f);
        rb->applyMass();
    }
    fixtures_.clear();
    body_ = nullptr;
}

void Collider2D::createFixtures(b2Body* body, const Object& bodyObject) {
    std::vector<ColliderShape2D> shapes;
    buildShapes(body == nullptr, shapes);
    Vec3 scale = transform().lossyScale();
    ShapeMapping map{transform().worldMatrix(), bodyObject.transform().position2(),
                     bodyObject.transform().rotationZ() * kDeg2Rad,
                     std::max(std::fabs(scale.x), std::fabs(scale.y))};

    b2FixtureDef def;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.density = isTrigger_ ? 0 : density_;
    def.isSensor = isTrigger_;
    def.filter = CollisionFilter2D::filterFor(object().layer(), collisionGroup_, movingRole());
    def.userData.pointer = packHandle(handle());
    // Box2D walks a body's whole contact list for every new pair: a terrain on one body would have
    // every figure walk the contacts of all the others.
    constexpr size_t kFixturesPerStaticBody = 1;
    b2BodyDef staticDef;
    staticDef.type = b2_staticBody;
    staticDef.position = toB2(transform().position2());
    staticDef.angle = transform().rotationZ() * kDeg2Rad;
    auto add = [&](const b2Shape& shape) {
        b2Body* on = body;
        if (!on && (ownStaticBodies_.empty() || fixtures_.size() % kFixturesPerStaticBody == 0))
            ownStaticBodies_.push_back(world()->box2dWorld().CreateBody(&staticDef));
        if (!on) on = ownStaticBodies_.back();
        def.shape = &shape;
        fixtures_.push_back(on->CreateFixture(&def));
    };
    auto addPolygon = [&](const std::vector<Vec2>& corners, float extraRadius) {
        if (!usablePolygon(corners)) return;
        std::vector<b2Vec2> v = toB2(corners);
        b2PolygonShape poly;
        poly.Set(v.data(), int32(v.size()));
        poly.m_radius += extraRadius;
        add(poly);
    };
    auto addCircle = [&](Vec2 centre, float radius) {
        b2CircleShape c;
        c.m_p = toB2(centre);
        c.m_radius = radius;
        if (c.m_radius > 0) add(c);
    };
    for (auto& s : shapes) {
        std::vector<Vec2> pts;
        for (Vec2 p : s.points) pts.push_back(map(p + offset_));
        if (s.kind == ColliderShape2D::Kind::Circle) {
            addCircle(pts.at(0), s.radius * map.radiusScale);
        } else if (s.kind == ColliderShape2D::Kind::Capsule) {
            float radius = s.radius * map.radiusScale;
            if (std::optional<b2PolygonShape> capsule = capsuleShape(pts.at(0), pts.at(1), radius))
                add(*capsule);
            else
                addCircle(0.5f * (pts[0] + pts[1]), radius);
        } else if (s.kind == ColliderShape2D::Kind::Polygon) {
            addPolygon(pts, s.radius * map.radiusScale);
        } else {
            std::vector<Vec2> loop = cleanOutline(pts, 2 * b2_linearSlop);
            if (loop.size() < 3) {
                logError(typeName(), " on ", object().path(), ": paths: an outline needs 3 distinct points");
                continue;
            }
            // Chain edges collide on their right: counter-clockwise keeps the outside solid.
            if (signedArea2(loop) < 0) std::reverse(loop.begin(), loop.end());
            std::vector<b2Vec2> v = toB2(loop);
            std::vector<std::vector<Vec2>> pieces =
                slabPieces(loop, b2_maxPolygonVertices, b2_linearSlop, kStaticSlabs);
            // A trigger is its area for every body. Solid terrain is a chain skin every body meets,
            // with the solid set back under it for bodies not swept (the sweep keeps those out).
            if (!isTrigger_) {
                b2ChainShape chain;
                chain.CreateLoop(v.data(), int32(v.size()));
                add(chain);
                pieces = insetAlongOutline(pieces, loop, kBackingInset, b2_linearSlop);
                def.filter.categoryBits |= CollisionFilter2D::kSolidBacking;
            }
            for (auto& piece : pieces) addPolygon(piece, 0);
            def.filter.categoryBits &= uint16_t(~CollisionFilter2D::kSolidBacking);
        }
    }
}

void Collider2D::setCollisionGroup(uint32_t group) {
    collisionGroup_ = group;
    applyFilter();
}

// SetFilterData refilters the fixture's contacts, touching ones included.
void Collider2D::applyFilter() {
    uint16_t moving = movingRole();
    for (b2Fixture* f : fixtures_) {
        uint16_t terrainRole = f->GetFilterData().categoryBits & CollisionFilter2D::kSolidBacking;
        f->SetFilterData(CollisionFilter2D::filterFor(syncedLayer_, collisionGroup_, moving | terrainRole));
    }
}

uint64_t Collider2D::relativeStamp() const {
    const Object* stop = nullptr;
    if (RigidBody2D* rb = bodyHoldingFixtures()) stop = &rb->object();
    uint64_t s = 0;
    for (const Object* o = &object(); o && o != stop; o = o->parent())
        s = std::max(s, o->transform().changeStamp());
    return s;
}

void Collider2D::syncFromTransform() {
    if (int layer = object().layer(); layer != syncedLayer_) layerChanged(layer);
    uint64_t stamp = relativeStamp();
    if (stamp == syncedStamp_) return;
    syncedStamp_ = stamp;
    Vec3 scale = transform().lossyScale();
    if (ownsStaticBodies_ && scale == syncedScale_) {
        // A moved static collider: move its bodies and wake what rested on them.
        for (b2Body* b : ownStaticBodies_) {
            b->SetTransform(toB2(transform().position2()), transform().rotationZ() * kDeg2Rad);
            for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
        }
        return;
    }
    refresh();
}

// ---- shapes ----

void BoxCollider2D::fields(FieldList<BoxCollider2D>& f) {
    using C = BoxCollider2D;
    f.base<Collider2D>();
    f.prop<Vec2>(
        "size", [](const C& c) { return c.size_; }, [](C& c, const Vec2& v) { c.setSize(v); });
    f.range(0, 1e5);
    f.prop<float>(
        "edgeRadius", [](const C& c) { return c.edgeRadius_; },
        [](C& c, const float& v) { c.setEdgeRadius(v); });
    f.range(0, 100);
}

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    refresh();
}

void BoxCollider2D::setEdgeRadius(float r) {
    edgeRadius_ = r;
    refresh();
}

void BoxCollider2D::buildShapes(bool, std::vector<ColliderShape2D>& out) const {
    Vec2 h = size_ * 0.5f;
    out.push_back(
        {ColliderShape2D::Kind::Polygon, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, edgeRadius_});
}

void CircleCollider2D::fields(FieldList<CircleCollider2D>& f) {
    using C = CircleCollider2D;
    f.base<Collider2D>();
    f.prop<float>(
        "radius", [](const C& c) { return c.radius_; }, [](C& c, const float& v) { c.setRadius(v); });
    f.range(0, 1e5);
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    refresh();
}

void CircleCollider2D::buildShapes(bool, std::vector<ColliderShape2D>& out) const {
    out.push_back({ColliderShape2D::Kind::Circle, {{0, 0}}, radius_});
}

void CapsuleCollider2D::fields(FieldList<CapsuleCollider2D>& f) {
    using C = CapsuleCollider2D;
    f.base<Collider2D>();
    f.prop<Vec2>(
        "size", [](const C& c) { return c.size_; }, [](C& c, const Vec2& v) { c.setSize(v); });
    f.range(0, 1e5);
    f.prop<bool>(
        "horizontal", [](const C& c) { return c.horizontal_; },
        [](C& c, const bool& v) { c.setHorizontal(v); });
}

void CapsuleCollider2D::setSize(Vec2 s) {
    size_ = s;
    refresh();
}

void CapsuleCollider2D::setHorizontal(bool on) {
    horizontal_ = on;
    refresh();
}

// The centres of the round ends; a capsule no longer than it is wide is a circle.
void CapsuleCollider2D::buildShapes(bool, std::vector<ColliderShape2D>& out) const {
    float length = horizontal_ ? size_.x : size_.y;
    float width = horizontal_ ? size_.y : size_.x;
    float r = width * 0.5f;
    float half = std::max(0.0f, length * 0.5f - r);
    auto along = [&](float a) { return horizontal_ ? Vec2(a, 0) : Vec2(0, a); };
    out.push_back({ColliderShape2D::Kind::Capsule, {along(-half), along(half)}, r});
}

void PolygonCollider2D::fields(FieldList<PolygonCollider2D>& f) {
    using C = PolygonCollider2D;
    f.base<Collider2D>();
    f.prop<std::vector<std::vector<Vec2>>>(
        "paths", [](const C& c) { return c.paths_; },
        [](C& c, const std::vector<std::vector<Vec2>>& v) { c.setPaths(v); });
}

void PolygonCollider2D::setPathCount(int n) {
    paths_.resize(size_t(std::max(0, n)));
    refresh();
}

void PolygonCollider2D::setPath(int i, std::vector<Vec2> points) {
    if (i < 0) return;
    if (size_t(i) >= paths_.size()) paths_.resize(size_t(i) + 1);
    paths_[size_t(i)] = std::move(points);
    refresh();
}

void PolygonCollider2D::setPaths(std::vector<std::vector<Vec2>> paths) {
    paths_ = std::move(paths);
    refresh();
}

const std::vector<Vec2>& PolygonCollider2D::path(int i) const {
    static const std::vector<Vec2> none;
    return i >= 0 && size_t(i) < paths_.size() ? paths_[size_t(i)] : none;
}

void PolygonCollider2D::buildShapes(bool forStaticBody, std::vector<ColliderShape2D>& out) const {
    for (size_t i = 0; i < paths_.size(); ++i) {
        const auto& path = paths_[i];
        if (path.size() < 3) {
            if (!path.empty())
                logError("PolygonCollider2D on ", object().path(), ": paths[", i,
                         "]: needs at least 3 points");
            continue;
        }
        if (forStaticBody) {
            out.push_back({ColliderShape2D::Kind::Loop, path, 0});
            continue;
        }
        bool simple = true;
        for (auto& piece : convexPieces(path, b2_maxPolygonVertices, b2_linearSlop, &simple))
            out.push_back({ColliderShape2D::Kind::Polygon, piece, 0});
        if (!simple)
            logWarn("PolygonCollider2D on ", object().path(), ": paths[", i,
                    "]: the outline crosses itself; its convex hull is used");
    }
}

} // namespace engine
