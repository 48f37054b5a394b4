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
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - center) < 0)
            std::swap(m.triangles[i + 1], m.triangles[i + 2]);
    }
    return m;
}
} // namespace

ShapeMesh3D ShapeMesh3D::box(Vec3 size, Vec3 center) {
    ShapeMesh3D m;
    Vec3 h = size * 0.5f;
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
        if (axis == 0) v = Vec3(v.y, -v.x, v.z);
        if (axis == 2) v = Vec3(v.x, -v.z, v.y);
        v += center;
    }
    return outward(m, center);
}
} // namespace

void ShapeMesh3D::subdivide(float maxEdge) {
    if (maxEdge <= 0) return;
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<int> out;
        bool split = false;
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            Vec3 pa = vertices[size_t(a)], pb = vertices[size_t(b)], pc = vertices[size_t(c)];
            float longest = std::max({glm::length(pb - pa), glm::length(pc - pb), glm::length(pa - pc)});
            if (longest <= maxEdge) {
                out.insert(out.end(), {a, b, c});
                continue;
            }
            split = true;
            int ab = int(vertices.size()), bc = ab + 1, ca = ab + 2;
            vertices.insert(vertices.end(), {(pa + pb) * 0.5f, (pb + pc) * 0.5f, (pc + pa) * 0.5f});
            out.insert(out.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        triangles.swap(out);
        if (!split) return;
    }
}

ShapeMesh3D ShapeMesh3D::sphere(float radius, Vec3 center) { return rounded(radius, 0, 1, center); }

ShapeMesh3D ShapeMesh3D::capsule(float radius, float height, int axis, Vec3 center) {
    return rounded(radius, std::max(height - 2 * radius, 0.0f), std::clamp(axis, 0, 2), center);
}

} // namespace engine
