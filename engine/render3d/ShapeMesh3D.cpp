/*
 * Builds box, sphere and capsule meshes around a given centre and cuts triangles into smaller ones
 * on request. Spheres and capsules share one path: rounded makes a profile from bottom to top,
 * lathe spins it about y, and the vertices are then turned to the wanted axis and moved to the
 * centre. That path and box both end in outward, which settles the winding.
 */
#include "engine/render3d/ShapeMesh3D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The shapes here are convex: each triangle faces away from the centre.
ShapeMesh3D outward(ShapeMesh3D m, Vec3 center) {
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        Vec3 a = m.vertices[size_t(m.triangles[i])], b = m.vertices[size_t(m.triangles[i + 1])],
             c = m.vertices[size_t(m.triangles[i + 2])];
        // The cross product is the normal given by the current vertex order. A negative dot with
        // the centre-to-centroid vector means it points inward, and swapping two indices reverses
        // it. A triangle without area gives 0 and is left alone.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - center) < 0)
            std::swap(m.triangles[i + 1], m.triangles[i + 2]);
    }
    return m;
}
} // namespace

ShapeMesh3D ShapeMesh3D::box(Vec3 size, Vec3 center) {
    ShapeMesh3D m;
    Vec3 h = size * 0.5f;
    // The bits of i pick the signs: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5 is (+x, -y,
    // +z).
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Two triangles per face, wound outward.
    m.triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return outward(m, center);
}

namespace {
// Rings of a surface of revolution about y: each ring is (radius, y); caps close the ends.
ShapeMesh3D lathe(const std::vector<Vec2>& rings, int segments) {
    // The first and last rings each become a single pole vertex, so their radius is ignored. At
    // least three rings are needed, because the caps join onto an inner ring.
    ShapeMesh3D m;
    m.vertices.push_back({0, rings.front().y, 0});
    for (size_t r = 1; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            m.vertices.push_back({rings[r].x * std::cos(a), rings[r].y, -rings[r].x * std::sin(a)});
        }
    m.vertices.push_back({0, rings.back().y, 0});
    const int inner = int(rings.size()) - 2;
    const int last = int(m.vertices.size()) - 1;
    // Vertex 0 is the bottom pole, so ring vertices start at 1. The modulo closes the seam: with
    // 12 segments, at(0, 12) is vertex 1 again.
    auto at = [&](int ring, int s) { return 1 + ring * segments + (s % segments); };
    for (int s = 0; s < segments; ++s) {
        // rings run from the bottom (y low) to the top
        m.triangles.insert(m.triangles.end(), {0, at(0, s + 1), at(0, s)});
        for (int r = 0; r + 1 < inner; ++r)
            m.triangles.insert(m.triangles.end(),
                               {at(r, s), at(r, s + 1), at(r + 1, s), at(r + 1, s), at(r, s + 1), at(r + 1, s + 1)});
        m.triangles.insert(m.triangles.end(), {last, at(inner - 1, s), at(inner - 1, s + 1)});
    }
    return m;
}

ShapeMesh3D rounded(float radius, float cylinder, int axis, Vec3 center) {
    std::vector<Vec2> rings;
    const int quarter = 4;
    float half = cylinder * 0.5f;
    for (int i = 0; i <= quarter; ++i) {
        float a = -kPi / 2 + (kPi / 2) * float(i) / quarter;
        rings.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    }
    for (int i = 0; i <= quarter; ++i) {
        float a = (kPi / 2) * float(i) / quarter;
        rings.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    if (cylinder <= 0) rings.erase(rings.begin() + quarter); // the two middle rings coincide
    ShapeMesh3D m = lathe(rings, 12);
    for (Vec3& v : m.vertices) {
        // Both are rotations about the origin, taking +y to +x or to +z, so they must come before
        // the centre is added.
        if (axis == 0) v = Vec3(v.y, -v.x, v.z);
        if (axis == 2) v = Vec3(v.x, -v.z, v.y);
        v += center;
    }
    return outward(m, center);
}
} // namespace

// A huge shape in content stops splitting here rather than filling memory.
constexpr size_t kMostIndices = 3 * 65536;

void ShapeMesh3D::subdivide(float maxEdge) {
    if (maxEdge <= 0) return;
    // Halving the longest edge keeps long faces to a few pieces per maxEdge of their length.
    std::vector<int> work = std::move(triangles), out;
    triangles.clear();
    while (!work.empty()) {
        int c = work.back(), b = work[work.size() - 2], a = work[work.size() - 3];
        work.resize(work.size() - 3);
        Vec3 p[3] = {vertices[size_t(a)], vertices[size_t(b)], vertices[size_t(c)]};
        float len[3] = {glm::length(p[1] - p[0]), glm::length(p[2] - p[1]), glm::length(p[0] - p[2])};
        int e = int(std::max_element(len, len + 3) - len);
        // Past the cap, triangles still waiting are emitted whole, so the surface stays complete
        // but coarser.
        if (len[e] <= maxEdge || out.size() > kMostIndices) {
            out.insert(out.end(), {a, b, c});
            continue;
        }
        int idx[3] = {a, b, c};
        // i0 to i1 is the longest edge and i2 lies opposite; both halves keep the winding. With
        // maxEdge 3, an edge of 8 is cut to 4, then to 2.
        int i0 = idx[e], i1 = idx[(e + 1) % 3], i2 = idx[(e + 2) % 3];
        int mid = int(vertices.size());
        vertices.push_back((vertices[size_t(i0)] + vertices[size_t(i1)]) * 0.5f);
        work.insert(work.end(), {i0, mid, i2, mid, i1, i2});
    }
    triangles.swap(out);
}

ShapeMesh3D ShapeMesh3D::sphere(float radius, Vec3 center) { return rounded(radius, 0, 1, center); }

// Height 2 with radius 0.5 leaves a straight part of 1. A height below two radii leaves 0, which
// gives a sphere of the full radius.
ShapeMesh3D ShapeMesh3D::capsule(float radius, float height, int axis, Vec3 center) {
    return rounded(radius, std::max(height - 2 * radius, 0.0f), std::clamp(axis, 0, 2), center);
}

} // namespace engine
