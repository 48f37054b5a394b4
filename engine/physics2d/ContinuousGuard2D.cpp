#include "engine/physics2d/ContinuousGuard2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/b2_time_of_impact.h>

#include "engine/physics2d/Box2DConvert.h"

namespace engine {

namespace {

// How far the shape reaches at least from the body's centre of mass: below half of that per step,
// plain contacts catch everything.
float innerRadius(const b2Body& body) {
    float r = b2_maxFloat;
    b2Vec2 centre = body.GetLocalCenter();
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* c = static_cast<const b2CircleShape*>(s);
            r = std::min(r, c->m_radius);
        } else if (s->GetType() == b2Shape::e_polygon) {
            auto* p = static_cast<const b2PolygonShape*>(s);
            for (int i = 0; i < p->m_count; ++i)
                r = std::min(r, std::fabs(b2Dot(p->m_normals[i], p->m_vertices[i] - centre)) + p->m_radius);
        }
    }
    return r == b2_maxFloat ? 0 : r;
}

// A pair already touching and moving along (or off) its contact is the contact's to resolve:
// sweeping it would stall a wheel rolling on the ground. Moving into it, it is swept all the same.
bool slidingOn(b2Body& body, const b2Fixture* other, int child, b2Vec2 move) {
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        bool otherIsA = c->GetFixtureA() == other && c->GetChildIndexA() == child;
        bool otherIsB = c->GetFixtureB() == other && c->GetChildIndexB() == child;
        if (!otherIsA && !otherIsB) continue;
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        b2Vec2 towardBody = otherIsA ? m.normal : -m.normal; // Box2D's normal points from A to B
        return b2Dot(move, towardBody) > -0.25f * move.Length();
    }
    return false;
}

bool jointedWithoutCollision(const b2Body& a, const b2Body* b) {
    for (const b2JointEdge* e = a.GetJointList(); e; e = e->next)
        if (e->other == b && !e->joint->GetCollideConnected()) return true;
    return false;
}

struct Candidates : b2QueryCallback {
    b2Body* self;
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody() != self && !f->IsSensor()) found.push_back(f);
        return true;
    }
};

b2Sweep restingSweep(const b2Body& b) {
    b2Sweep s;
    s.localCenter = b.GetLocalCenter();
    s.c0 = s.c = b.GetWorldCenter();
    s.a0 = s.a = b.GetAngle();
    s.alpha0 = 0;
    return s;
}

// Farthest reach of the shapes from the centre of mass, for how far turning moves them.
float outerRadius(const b2Body& body) {
    float r = 0;
    b2Vec2 centre = body.GetLocalCenter();
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* c = static_cast<const b2CircleShape*>(s);
            r = std::max(r, (c->m_p - centre).Length() + c->m_radius);
        } else if (s->GetType() == b2Shape::e_polygon) {
            auto* p = static_cast<const b2PolygonShape*>(s);
            for (int i = 0; i < p->m_count; ++i)
                r = std::max(r, (p->m_vertices[i] - centre).Length() + p->m_radius);
        }
    }
    return r;
}

} // namespace

SweptAway sweepClamp(b2Body& body, b2ContactFilter& filter, float dt, Vec2 gravity) {
    b2Vec2 v = body.GetLinearVelocity();
    float w = body.GetAngularVelocity();
    // Box2D adds gravity before it moves the body.
    b2Vec2 next = v + dt * body.GetGravityScale() * toB2(gravity);
    b2Vec2 move = dt * next;
    float turn = w * dt;
    float reach = innerRadius(body);
    if (move.Length() + std::fabs(turn) * outerRadius(body) <= 0.5f * reach) return {};

    b2AABB swept;
    bool first = true;
    float spread = std::fabs(turn) * outerRadius(body);
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body.GetTransform(), i);
            b2Vec2 grow(spread, spread);
            box.lowerBound -= grow;
            box.upperBound += grow;
            b2AABB moved{box.lowerBound + move, box.upperBound + move};
            if (first) swept = box;
            swept.Combine(box);
            swept.Combine(moved);
            first = false;
        }
    }
    if (first) return {};
    Candidates query;
    query.self = &body;
    body.GetWorld()->QueryAABB(&query, swept);

    b2Sweep own = restingSweep(body);
    own.c = own.c0 + move;
    own.a = own.a0 + turn;
    float t = 1;
    bool overlapping = false;
    for (b2Fixture* other : query.found) {
        if (jointedWithoutCollision(body, other->GetBody())) continue;
        b2Sweep still = restingSweep(*other->GetBody());
        for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor() || !filter.ShouldCollide(f, other)) continue;
            for (int i = 0; i < other->GetShape()->GetChildCount(); ++i) {
                if (slidingOn(body, other, i, move)) continue;
                b2TOIInput in;
                in.proxyA.Set(other->GetShape(), i);
                in.proxyB.Set(f->GetShape(), 0);
                in.sweepA = still;
                in.sweepB = own;
                in.tMax = t;
                b2TOIOutput out;
                b2TimeOfImpact(&out, &in);
                // Overlapping already: the contact they have deals with that.
                if (out.state == b2TOIOutput::e_touching) t = std::min(t, out.t);
                if (out.state == b2TOIOutput::e_overlapped) overlapping = true;
            }
        }
    }
    if (t >= 1) {
        SweptAway none;
        none.overlapping = overlapping;
        return none;
    }
    // Stop this step where the shapes first touch (within the linear slop, enough for a contact); the
    // velocity is given back after the step, when the contact holds it.
    b2Vec2 slowed = t * next - dt * body.GetGravityScale() * toB2(gravity);
    body.SetLinearVelocity(slowed);
    body.SetAngularVelocity(w * t);
    return {fromB2(v - slowed), w - w * t, overlapping};
}

} // namespace engine
