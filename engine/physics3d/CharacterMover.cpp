#include "engine/physics3d/CharacterMover.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Bullet3DState.h"
#include "engine/physics3d/Physics3D.h"

namespace engine {

void CharacterMover::fields(FieldList<CharacterMover>& f) {
    using M = CharacterMover;
    f.add("slopeLimit", &M::slopeLimit);
    f.add("stepOffset", &M::stepOffset);
    f.add("skinWidth", &M::skinWidth);
    f.add("minMoveDistance", &M::minMoveDistance);
    f.prop<int>(
        "collisionFlags", [](const M& m) { return int(m.flags_); }, [](M&, const int&) {});
    f.prop<bool>(
        "isGrounded", [](const M& m) { return m.isGrounded(); }, [](M&, const bool&) {});
    f.prop<Vec3>(
        "velocity", [](const M& m) { return m.velocity_; }, [](M&, const Vec3&) {});
    f.check([](M& m) { return requireAbove("CharacterMover.skinWidth", m.skinWidth, 0, 0.02f, "the mover needs a gap"); });
}

CapsuleCollider3D* CharacterMover::capsule() const {
    CapsuleCollider3D* c = object().get<CapsuleCollider3D>();
    return c && c->isActiveAndEnabled() && !c->isTrigger() && c->direction() == 1 ? c : nullptr;
}

void CharacterMover::onStart() {
    if (!capsule()) reportMissingCapsule();
}

void CharacterMover::reportMissingCapsule() {
    scene().system<Physics3D>().reportContent(
        *this, "CharacterMover", "needs an upright CapsuleCollider3D (direction 1) on the same object; moves are ignored");
}

namespace {

// The moving capsule and where it is; shared by the three parts of one move.
struct Walker {
    Physics3D& world;
    const CapsuleCollider3D& self;
    btCapsuleShape shape;
    float radius, halfCylinder, skin, minWalkableY;
    float stepTop = -1e9f; // highest edge the capsule may stand on (feet before the move + step)
    Vec3 pos;
    uint32_t flags = CollisionNone;
    std::vector<MoverHit> hits;

    Walker(Physics3D& w, const CapsuleCollider3D& c, float r, float cylinder, float skinWidth, float slopeLimit, Vec3 p)
        : world(w), self(c), shape(r, cylinder), radius(r), halfCylinder(cylinder * 0.5f), skin(skinWidth),
          minWalkableY(std::cos(slopeLimit * kDeg2Rad)), pos(p) {}

    bool walkable(Vec3 n) const { return n.y >= minWalkableY - 1e-4f; }

    // Which side of the capsule a touching point is on.
    uint32_t sideOf(Vec3 point) const {
        if (point.y < pos.y - halfCylinder - 1e-3f) return CollisionBelow;
        if (point.y > pos.y + halfCylinder + 1e-3f) return CollisionAbove;
        return CollisionSides;
    }

    void record(const Physics3D::Sweep& s, Vec3 dir, float length) {
        flags |= sideOf(s.point);
        MoverHit h;
        h.collider = s.collider;
        if (Collider3D* c = s.collider.get()) {
            h.object = &c->object();
            h.body = c->attachedBody();
        }
        h.point = s.point;
        h.normal = s.normal;
        h.moveDirection = dir;
        h.moveLength = length;
        hits.push_back(h);
    }

    // A steep contact that is really the rim of a walkable top no higher than the step (the round
    // bottom meets a ledge's edge before its face): stand on it, as on a step.
    bool onLedge(const Physics3D::Sweep& s) const {
        if (s.point.y > stepTop + 1e-3f) return false;
        Vec3 inward(-s.normal.x, 0, -s.normal.z);
        if (glm::length(inward) < 1e-4f) return false;
        Vec3 probe = s.point + glm::normalize(inward) * 0.05f + Vec3(0, 0.05f, 0);
        auto ground = world.raycast(probe, {0, -1, 0}, 0.1f);
        return ground && walkable(ground->normal);
    }

    // Moves up to `motion`, stopping `skin` short of the first surface; returns that surface. The
    // sweep reaches `skin` further so that resting on a surface still finds it.
    std::optional<Physics3D::Sweep> go(Vec3 motion, Vec3 reportDir, float reportLength) {
        float d = glm::length(motion);
        if (d < 1e-6f) return std::nullopt;
        Vec3 dir = motion / d;
        auto s = world.sweep(shape, self, pos, pos + dir * (d + skin), Quat(1, 0, 0, 0));
        if (!s) {
            pos += motion;
            return std::nullopt;
        }
        float reach = s->fraction * (d + skin);
        pos += dir * std::clamp(reach - skin, 0.0f, d);
        record(*s, reportDir, reportLength);
        return s;
    }

    // Slides `motion` along what it meets. Walls (surfaces too steep to stand on) are slid along
    // level, so the character never climbs them; with `stopOnGround` a walkable surface ends it.
    void slide(Vec3 motion, Vec3 reportDir, float reportLength, bool stopOnGround) {
        for (int i = 0; i < 4 && glm::length(motion) > 1e-6f; ++i) {
            Vec3 before = pos;
            auto s = go(motion, reportDir, reportLength);
            if (!s) return;
            if (stopOnGround && (walkable(s->normal) || onLedge(*s))) return;
            Vec3 rest = motion - (pos - before);
            Vec3 n = s->normal;
            if (!walkable(n) && !stopOnGround) {
                n.y = 0;
                if (glm::length(n) < 1e-4f) return;
                n = glm::normalize(n);
            }
            motion = rest - n * glm::dot(rest, n);
            if (!stopOnGround) motion.y = std::max(motion.y, 0.0f) * (walkable(s->normal) ? 1.0f : 0.0f);
        }
    }
};

} // namespace

uint32_t CharacterMover::move(Vec3 offset) {
    Physics3D& world = scene().system<Physics3D>();
    CapsuleCollider3D* cap = capsule();
    if (!cap) {
        reportMissingCapsule();
        return flags_ = CollisionNone;
    }
    hits_.clear();
    const bool wasGrounded = isGrounded();
    if (glm::length(offset) < minMoveDistance) return flags_;

    Transform& t = transform();
    Vec3 scale = glm::abs(t.lossyScale());
    float across = std::max(scale.x, scale.z);
    float radius = std::max(cap->radius() * across, 0.01f);
    float cylinder = std::max(cap->height() * scale.y - 2 * radius, 0.0f);
    Vec3 centerOffset = t.rotation() * (cap->center() * scale);
    Vec3 start = t.position();
    world.rebuildIfNeeded();
    world.syncStatics();
    Walker w(world, *cap, radius, cylinder, skinWidth, slopeLimit, start + centerOffset);

    // Out of anything that moved into the capsule since the last move (a rising platform).
    w.pos += world.depenetration(w.shape, *cap, w.pos, Quat(1, 0, 0, 0));

    Vec3 along(offset.x, 0, offset.z);
    float alongLength = glm::length(along);
    float up = std::max(offset.y, 0.0f), down = std::max(-offset.y, 0.0f);
    // A walking character is lifted by the step height first, so a low ledge passes underneath.
    float lift = wasGrounded && alongLength > 1e-6f && offset.y <= 0 ? stepOffset : 0.0f;

    float baseY = w.pos.y;
    if (lift > 0) w.stepTop = baseY - cylinder * 0.5f - radius + lift;
    if (up + lift > 0) w.go({0, up + lift, 0}, {0, 1, 0}, up + lift);
    float lifted = std::max(w.pos.y - baseY - up, 0.0f);
    if (alongLength > 1e-6f) w.slide(along, along / alongLength, alongLength, false);
    float settle = down + lifted;
    if (settle > 0) w.slide({0, -settle, 0}, {0, -1, 0}, settle, true);

    t.setPosition(w.pos - centerOffset);
    world.syncStatics();
    flags_ = w.flags;
    hits_ = std::move(w.hits);
    float dt = time().deltaTime;
    velocity_ = dt > 0 ? (t.position() - start) / dt : Vec3(0);

    // Receivers may move or remove things; each is looked up again.
    std::vector<MoverHit> hits = hits_;
    Ref<Object> self(&object());
    for (const MoverHit& h : hits)
        for (size_t i = 0; self && i < self->components().size(); ++i) {
            Component* c = self->components()[i].get();
            if (auto* r = dynamic_cast<MoverHitReceiver*>(c); r && c->isActiveAndEnabled()) r->onMoverHit(h);
        }
    return flags_;
}

} // namespace engine
