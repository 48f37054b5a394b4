/*
 * Computes the mass and ray hits of polygons whose radius is part of their real size. isRounded
 * picks the path: fixtureMass and rayCastShape hand other shapes to Box2D and send rounded
 * polygons to the local helpers. Mass is gathered piece by piece in a MassSum about the shape's
 * origin. Rays are moved into the polygon's space and tested there, and only the normal has to be
 * turned back. Nothing is kept between calls.
 */
#include "engine/physics2d/RoundedShape2D.h"

#include <cmath>

namespace engine {

namespace {

// Beyond b2_polygonRadius by more than rounding noise.
constexpr float kRoundedBeyondSkin = 0.25f * b2_linearSlop;

float cross(b2Vec2 a, b2Vec2 b) { return a.x * b.y - a.y * b.x; }

struct MassSum {
    float mass = 0;
    b2Vec2 moment{0, 0}; // mass times centre
    float inertia = 0;   // about the origin
    // A piece of `m` centred at `c` with inertia `aboutCentre` about its own centre.
    void add(float m, b2Vec2 c, float aboutCentre) {
        mass += m;
        moment += m * c;
        // Parallel axis rule: a piece of mass 2 at (3, 0) with inertia 1 about its own centre adds
        // 1 + 2 * 9 = 19.
        inertia += aboutCentre + m * b2Dot(c, c);
    }
};

// Inside means behind every edge line, or within the radius of some edge; clamping s to the edge's
// ends makes the second test cover the round corners too.
bool insideRounded(const b2PolygonShape& p, b2Vec2 q) {
    bool insideCore = true;
    for (int i = 0; i < p.m_count; ++i) {
        b2Vec2 a = p.m_vertices[i], b = p.m_vertices[(i + 1) % p.m_count];
        if (b2Dot(p.m_normals[i], q - a) > 0) insideCore = false;
        b2Vec2 e = b - a;
        float s = b2Clamp(b2Dot(q - a, e) / b2Dot(e, e), 0.0f, 1.0f);
        if (b2DistanceSquared(q, a + s * e) <= p.m_radius * p.m_radius) return true;
    }
    return insideCore;
}

// In the polygon's own space; the first point where the ray enters the grown outline: an edge
// pushed out by the radius, or the disc around a corner.
bool rayCastRounded(const b2PolygonShape& p, b2Vec2 from, b2Vec2 to, float maxFraction, b2RayCastOutput& out) {
    if (insideRounded(p, from)) return false;
    const b2Vec2 d = to - from;
    const float dd = b2Dot(d, d);
    if (dd <= 0) return false;
    const float r = p.m_radius;
    float best = maxFraction;
    b2Vec2 normal(0, 0);
    bool hit = false;
    for (int i = 0; i < p.m_count; ++i) {
        const b2Vec2 n = p.m_normals[i];
        const b2Vec2 a = p.m_vertices[i] + r * n, e = p.m_vertices[(i + 1) % p.m_count] - p.m_vertices[i];
        // Only an edge the ray runs against can be entered, and a strictly negative facing keeps a
        // parallel ray from dividing by zero.
        if (float facing = b2Dot(n, d); facing < 0) {
            float t = b2Dot(n, a - from) / facing;
            float along = b2Dot(from + t * d - a, e);
            if (t >= 0 && t <= best && along >= 0 && along <= b2Dot(e, e)) {
                best = t;
                normal = n;
                hit = true;
            }
        }
        const b2Vec2 m = from - p.m_vertices[i];
        const float b = b2Dot(m, d), c = b2Dot(m, m) - r * r;
        if (const float disc = b * b - dd * c; disc >= 0 && r > 0) {
            // The smaller root is the way in. From (-3, 0) with d = (4, 0), a corner at the origin
            // and r = 1: b = -12, c = 8, disc = 16, t = (12 - 4) / 16 = 0.5, a hit at (-1, 0).
            float t = (-b - std::sqrt(disc)) / dd;
            if (t >= 0 && t <= best) {
                best = t;
                normal = (1 / r) * (m + t * d);
                hit = true;
            }
        }
    }
    if (!hit) return false;
    out.fraction = best;
    out.normal = normal;
    return true;
}

} // namespace

bool isRounded(const b2Shape& shape) {
    return shape.GetType() == b2Shape::e_polygon && shape.m_radius > b2_polygonRadius + kRoundedBeyondSkin;
}

// A 2 by 1 core with radius 0.5 and density 1 weighs 2, plus 3 for the strips and about 0.785 for
// the wedges, which together make one full disc.
b2MassData roundedPolygonMass(const b2PolygonShape& p, float density) {
    MassSum sum;
    b2MassData core;
    p.ComputeMass(&core, density);
    sum.add(core.mass, core.center, core.I - core.mass * b2Dot(core.center, core.center));
    const float r = p.m_radius;
    for (int i = 0; i < p.m_count; ++i) {
        const b2Vec2 a = p.m_vertices[i], b = p.m_vertices[(i + 1) % p.m_count];
        const b2Vec2 n = p.m_normals[i];
        const float length = (b - a).Length();
        const float strip = density * length * r;
        sum.add(strip, 0.5f * (a + b) + 0.5f * r * n, strip * (length * length + r * r) / 12);
        // The wedge at corner b, between this edge's normal and the next one's.
        const b2Vec2 next = p.m_normals[(i + 1) % p.m_count];
        const float angle = std::atan2(cross(n, next), b2Dot(n, next));
        // Edges in line leave no wedge, and the division by angle below needs it above 0.
        if (angle <= 0) continue;
        const float wedge = density * 0.5f * angle * r * r;
        b2Vec2 bisector = n + next;
        if (bisector.Normalize() < b2_epsilon) bisector = b2Vec2(-n.y, n.x); // a half disc
        const float reach = 4 * r * std::sin(0.5f * angle) / (3 * angle);
        const float aboutCorner = density * 0.25f * angle * r * r * r * r;
        sum.add(wedge, b + reach * bisector, aboutCorner - wedge * reach * reach);
    }
    b2MassData out;
    out.mass = sum.mass;
    out.center = sum.mass > 0 ? (1 / sum.mass) * sum.moment : b2Vec2(0, 0);
    out.I = sum.inertia;
    return out;
}

b2MassData fixtureMass(const b2Fixture& fixture) {
    const b2Shape& shape = *fixture.GetShape();
    if (isRounded(shape)) return roundedPolygonMass(static_cast<const b2PolygonShape&>(shape), fixture.GetDensity());
    b2MassData md;
    fixture.GetMassData(&md);
    return md;
}

bool rayCastShape(const b2Shape& shape, int childIndex, const b2Transform& at, const b2RayCastInput& input,
                  b2RayCastOutput& out) {
    if (!isRounded(shape)) return shape.RayCast(&out, input, at, childIndex);
    const b2Vec2 from = b2MulT(at, input.p1), to = b2MulT(at, input.p2);
    if (!rayCastRounded(static_cast<const b2PolygonShape&>(shape), from, to, input.maxFraction, out)) return false;
    out.normal = b2Mul(at.q, out.normal);
    return true;
}

} // namespace engine
