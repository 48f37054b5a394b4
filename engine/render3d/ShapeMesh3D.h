#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangles in an object's space for the 3D view; counter-clockwise seen from outside.
struct ShapeMesh3D {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    static ShapeMesh3D box(Vec3 size, Vec3 center);
    static ShapeMesh3D sphere(float radius, Vec3 center);
    // `axis` 0 = x, 1 = y, 2 = z; height includes both round ends.
    static ShapeMesh3D capsule(float radius, float height, int axis, Vec3 center);

    // Splits triangles (into four, at their edge midpoints) until no edge is longer than
    // `maxEdge`: far-to-near painting sorts small pieces far better than long faces.
    void subdivide(float maxEdge);
};

} // namespace engine
