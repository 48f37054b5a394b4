/*
 * Checks that outlines are cut into triangles that fill them exactly, and that cutting a textured
 * triangle into unit tiles keeps its area. triangulate returns indices into the outline, three to
 * a triangle; the tests turn these back into points, add up signed areas and compare the total
 * with signedArea of the outline. The helpers build outlines with many inward corners and can
 * reverse them to test the other winding.
 */
#include "engine/render/MeshTiling.h"
#include "engine/render/Triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using engine::signedArea;
using engine::triangulate;

namespace {

// Half the cross product of two sides, so the sign tells the winding: (0,0), (1,0), (0,1) gives
// +0.5, and the reverse order -0.5.
float triangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

std::vector<glm::vec2> reversed(std::vector<glm::vec2> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

std::vector<glm::vec2> star(int points, float outer, float inner) {
    std::vector<glm::vec2> v;
    // Even steps lie on the outer radius and odd ones on the inner, so a star of 7 points has 14
    // corners.
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer, t = float(i) * 3.14159265f / float(points);
        v.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return v;
}

// A terrain-like strip: a jagged top over a flat bottom, many reflex vertices.
std::vector<glm::vec2> hills() {
    // The bottom runs left to right and the 21 top points come back right to left, giving 23
    // corners in one loop. The top never falls below 5 - 4 = 1, so it cannot cross the bottom at
    // -10.
    std::vector<glm::vec2> v{{0, -10}, {100, -10}};
    for (int i = 20; i >= 0; --i) v.push_back({i * 5.0f, 5 + 4 * std::sin(i * 1.7f) + (i % 3) * 3.0f});
    return v;
}

} // namespace

TEST(RenderTriangulate, TrianglesTileTheOutlineExactly) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> outline;
        size_t corners; // points that are real corners (not collinear, not repeated)
    };
    const std::vector<glm::vec2> ell{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    const std::vector<Case> cases = {
        {"L counter-clockwise", ell, 6},
        {"L clockwise", reversed(ell), 6},
        {"comb",
         {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
         12},
        {"star", star(7, 10, 3), 14},
        {"hills", hills(), 23},
        {"collinear and repeated points", {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}}, 4},
    };
    for (const Case& c : cases) {
        std::vector<int> tris = triangulate(c.outline);
        ASSERT_EQ(tris.size() % 3, 0u) << c.name;
        // A simple outline of n corners splits into n - 2 triangles: the L has 6 and gives 4. The
        // last case lists seven points, but only 4 are real corners, so it gives 2.
        EXPECT_EQ(tris.size() / 3, c.corners - 2) << c.name;
        // Both areas keep their sign, so a clockwise outline gives a negative total and the same
        // checks serve either winding.
        float expected = signedArea(c.outline), sum = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            float a = triangleArea(c.outline[tris[i]], c.outline[tris[i + 1]], c.outline[tris[i + 2]]);
            // Wound like the outline; together with the matching total this rules out overlaps.
            EXPECT_GT(a * expected, 0) << c.name << " triangle " << i / 3;
            sum += a;
        }
        EXPECT_NEAR(sum, expected, std::fabs(expected) * 1e-5f) << c.name;
    }
}

TEST(RenderTriangulate, DegenerateInputEndsQuietly) {
    EXPECT_TRUE(triangulate(std::vector<glm::vec2>{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(triangulate(std::vector<glm::vec2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}).empty());
    // A bow tie crosses itself: any answer will do as long as it ends with whole triangles.
    EXPECT_EQ(triangulate(std::vector<glm::vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}).size() % 3, 0u);
}

TEST(RenderTriangulate, TilingCutsKeepAreaAndUnitCoordinates) {
    std::vector<SDL_Vertex> tri = {
        {{0, 0}, {255, 0, 0, 255}, {-0.5f, 0.2f}},
        {{300, 0}, {0, 255, 0, 255}, {2.7f, 0.2f}},
        {{0, 200}, {0, 0, 255, 255}, {-0.5f, 3.4f}},
    };
    std::vector<int> indices{0, 1, 2};
    std::vector<SDL_Vertex> out;
    engine::appendUnitTiled(tri, indices, out);
    ASSERT_EQ(out.size() % 3, 0u);
    // u runs from -0.5 to 2.7 and v from 0.2 to 3.4, across several whole numbers, so one triangle
    // coming back would mean nothing was cut.
    ASSERT_GT(out.size(), 3u);
    float area = 0;
    for (size_t i = 0; i < out.size(); i += 3) {
        auto p = [&](size_t k) { return glm::vec2(out[i + k].position.x, out[i + k].position.y); };
        area += triangleArea(p(0), p(1), p(2));
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_GE(out[i + k].tex_coord.x, 0);
            EXPECT_LE(out[i + k].tex_coord.x, 1);
            EXPECT_GE(out[i + k].tex_coord.y, 0);
            EXPECT_LE(out[i + k].tex_coord.y, 1);
        }
    }
    EXPECT_NEAR(area, 0.5f * 300 * 200, 1);
}
