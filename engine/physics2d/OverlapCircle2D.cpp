#include "engine/physics2d/Physics2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/CollisionFilter2D.h"

namespace engine {

namespace {

float distanceSquaredToSegment(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
    b2Vec2 ab = b - a;
    float length2 = b2Dot(ab, ab);
    float t = length2 > 0 ? std::clamp(b2Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    b2Vec2 d = p - (a + t * ab);
    return b2Dot(d, d);
}

// Distance from a point (in the shape's space) to the shape's core: its point, segment or convex
// polygon (zero inside). The shape's radius lies around that core.
float distanceSquaredToCore(const b2Shape& shape, int child, b2Vec2 p) {
    switch (shape.GetType()) {
    case b2Shape::e_circle: {
        b2Vec2 d = p - static_cast<const b2CircleShape&>(shape).m_p;
        return b2Dot(d, d);
    }
    case b2Shape::e_edge: {
        auto& edge = static_cast<const b2EdgeShape&>(shape);
        return distanceSquaredToSegment(p, edge.m_vertex1, edge.m_vertex2);
    }
    case b2Shape::e_chain: {
        auto& chain = static_cast<const b2ChainShape&>(shape);
        return distanceSquaredToSegment(p, chain.m_vertices[child], chain.m_vertices[child + 1]);
    }
    case b2Shape::e_polygon: {
        auto& poly = static_cast<const b2PolygonShape&>(shape);
        bool inside = true;
        for (int i = 0; i < poly.m_count && inside; ++i)
            inside = b2Dot(poly.m_normals[i], p - poly.m_vertices[i]) <= 0;
        if (inside) return 0;
        float best = b2_maxFloat;
        for (int i = 0; i < poly.m_count; ++i)
            best = std::min(best, distanceSquaredToSegment(p, poly.m_vertices[i], poly.m_vertices[(i + 1) % poly.m_count]));
        return best;
    }
    default:
        return b2_maxFloat;
    }
}

Collider2D* colliderOf(b2Fixture& f) {
    return static_cast<Collider2D*>(HandleTable::component(unpackHandle(f.GetUserData().pointer)));
}

void addOnce(std::vector<Collider2D*>& found, Collider2D* c) {
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
}

} // namespace

// Straight on the broad phase: it reports each child proxy, so a chain is tested only on the edges
// near the circle and not on all of its thousands. Each candidate is tested in closed form against
// its core and radius, as Box2D's overlap test (GJK) would answer within its 10 epsilon.
std::vector<Collider2D*> Physics2D::overlapCircle(Vec2 centre, float radius) const {
    std::vector<Collider2D*> found;
    overlapCircle(centre, radius, found);
    return found;
}

void Physics2D::overlapCircle(Vec2 centre, float radius, std::vector<Collider2D*>& found) const {
    struct Query {
        const b2BroadPhase* broadPhase;
        b2Vec2 centre;
        float radius;
        b2AABB box;
        std::vector<Collider2D*>& found;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            if (!b2TestOverlap(proxy->aabb, box)) return true; // the tree's boxes are fattened
            b2Fixture* f = proxy->fixture;
            const b2Shape& shape = *f->GetShape();
            const b2Vec2 local = b2MulT(f->GetBody()->GetTransform(), centre);
            const float reach = radius + shape.m_radius + 10 * b2_epsilon;
            if (distanceSquaredToCore(shape, proxy->childIndex, local) >= reach * reach) return true;
            addOnce(found, colliderOf(*f));
            return true;
        }
    } q{&world_->GetContactManager().m_broadPhase, toB2(centre), radius, {}, found};
    found.clear();
    q.box.lowerBound = toB2(centre - Vec2(radius));
    q.box.upperBound = toB2(centre + Vec2(radius));
    q.broadPhase->Query(&q, q.box);
}

// The body's contact list holds every pair whose fattened boxes overlap: a superset of what its
// shapes touch, tested again here at the bodies' present poses.
bool Physics2D::overlapsByContacts(const Collider2D& collider, std::vector<Collider2D*>& found) const {
    found.clear();
    RigidBody2D* owner = collider.attachedBody();
    b2Body* body = owner ? owner->box2dBody() : nullptr;
    if (!body || body->GetType() != b2_dynamicBody) return false;
    const std::vector<b2Fixture*>& own = collider.fixtures();
    // By address: the contact's fixtures are then not read unless one is the collider's own.
    auto isOwn = [&](b2Fixture* f) { return std::find(own.begin(), own.end(), f) != own.end(); };
    auto overlaps = [&](b2Fixture& mine, int mineChild, b2Fixture& other, int otherChild) {
        const b2Transform& otherAt = other.GetBody()->GetTransform();
        if (mine.GetShape()->GetType() != b2Shape::e_circle)
            return b2TestOverlap(mine.GetShape(), mineChild, other.GetShape(), otherChild, body->GetTransform(), otherAt);
        auto& circle = static_cast<const b2CircleShape&>(*mine.GetShape());
        const b2Vec2 local = b2MulT(otherAt, b2Mul(body->GetTransform(), circle.m_p));
        const float reach = circle.m_radius + other.GetShape()->m_radius + 10 * b2_epsilon;
        return distanceSquaredToCore(*other.GetShape(), otherChild, local) < reach * reach;
    };
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        const bool ownIsA = isOwn(c->GetFixtureA());
        if (ownIsA == isOwn(c->GetFixtureB())) continue;
        b2Fixture* other = ownIsA ? c->GetFixtureB() : c->GetFixtureA();
        if (ownIsA ? overlaps(*c->GetFixtureA(), c->GetChildIndexA(), *other, c->GetChildIndexB())
                   : overlaps(*c->GetFixtureB(), c->GetChildIndexB(), *other, c->GetChildIndexA()))
            addOnce(found, colliderOf(*other));
    }
    // Box2D pairs nothing with a body jointed without collision: those few are tested here, the
    // filter first (a figure's neighbouring segments share its group, which answers at once).
    for (b2JointEdge* j = body->GetJointList(); j; j = j->next) {
        if (j->joint->GetCollideConnected()) continue;
        for (b2Fixture* mine : own)
            for (b2Fixture* other = j->other->GetFixtureList(); other; other = other->GetNext()) {
                if (!filter_->ShouldCollide(mine, other)) continue;
                for (int child = 0; child < other->GetShape()->GetChildCount(); ++child)
                    if (overlaps(*mine, 0, *other, child)) {
                        addOnce(found, colliderOf(*other));
                        break;
                    }
            }
    }
    return true;
}

} // namespace engine
