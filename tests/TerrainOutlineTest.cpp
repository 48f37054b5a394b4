/*
 * Tests traceOutline on bare index lists, without a scene. The vertices are placed so that each
 * traced point tells its own number, which lets the tests compare loops as lists of vertex
 * numbers. An edge count made separately from the tracer checks that no inner edge ends up on a
 * path. Fixed cases cover sound and broken meshes with the notes expected for each, and random
 * triangles at the end check that the tracing finishes.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "game/scenery/ColliderCreator.h"

using engine::Vec2;
using engine::Vec3;
using game::traceOutline;

namespace {

// Vertex i sits at (i, 10 * i) so a path's points name the vertices they came from.
std::vector<Vec3> numberedVertices(int n) {
    // All vertices share z = 5, which has no place in the two-dimensional paths.
    std::vector<Vec3> v;
    for (int i = 0; i < n; ++i) v.emplace_back(float(i), 10.0f * i, 5.0f);
    return v;
}

std::vector<int> vertexIds(const std::vector<Vec2>& path) {
    std::vector<int> ids;
    // x alone identifies the vertex. Whole numbers this small are exact in a float, so the cast
    // loses nothing.
    for (Vec2 p : path) ids.push_back(int(p.x));
    return ids;
}

std::vector<std::vector<int>> tracedLoops(const std::vector<int>& triangles, int vertexCount) {
    auto vertices = numberedVertices(vertexCount);
    std::vector<std::vector<int>> loops;
    // Only the loops are returned. Tests that also check the notes on skipped parts call
    // traceOutline themselves.
    for (auto& path : traceOutline(triangles, vertices).paths) loops.push_back(vertexIds(path));
    return loops;
}

// Keys of the edges that an even number of triangles use: inside the mesh.
std::set<std::pair<int, int>> sharedEdges(const std::vector<int>& triangles) {
    std::map<std::pair<int, int>, int> uses;
    // Written as k + 2 < size because size() - 2 would wrap round for an empty list. An incomplete
    // triangle at the end is left out.
    for (size_t k = 0; k + 2 < triangles.size(); k += 3)
        for (int i = 0; i < 3; ++i) {
            int a = triangles[k + i], b = triangles[k + (i + 1) % 3];
            // With the smaller number first, 0->2 and 2->0 count as the same edge. In a quad of 0,
            // 1, 2 and 0, 2, 3 the edge 0-2 is counted twice and the four sides once each.
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    std::set<std::pair<int, int>> shared;
    for (auto& [key, n] : uses)
        if (n % 2 == 0) shared.insert(key);
    return shared;
}

void expectNoSharedEdgeOnAPath(const std::vector<int>& triangles, const game::OutlineTrace& trace) {
    auto shared = sharedEdges(triangles);
    for (auto& path : trace.paths) {
        auto ids = vertexIds(path);
        for (size_t i = 0; i < ids.size(); ++i) {
            // The modulo adds the closing edge from the last point back to the first, which is as
            // much a part of the path as the others.
            int a = ids[i], b = ids[(i + 1) % ids.size()];
            EXPECT_FALSE(shared.count({std::min(a, b), std::max(a, b)})) << "shared edge " << a << "-" << b;
        }
    }
}

} // namespace

TEST(TerrainOutline, SingleQuadGivesOneLoopInWindingOrderWithoutZ) {
    auto vertices = numberedVertices(4);
    auto trace = traceOutline(std::vector<int>{0, 1, 2, 0, 2, 3}, vertices);
    ASSERT_EQ(trace.paths.size(), 1u);
    // The diagonal is used by both triangles and drops out, which leaves 0->1->2->3 and back to 0.
    EXPECT_EQ(trace.paths[0], (std::vector<Vec2>{{0, 0}, {1, 10}, {2, 20}, {3, 30}}));
    EXPECT_TRUE(trace.skipped.empty());
}

TEST(TerrainOutline, LoopsNumberedOneAfterAnotherAreAllTraced) {
    // The second loop begins at 4, the number right after the first loop's last vertex, and that
    // is where the tracer looks for it.
    EXPECT_EQ(tracedLoops({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, 8),
              (std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 5, 6, 7}}));
}

TEST(TerrainOutline, GapInTheNumberingStopsTheTracingAndIsReported) {
    auto vertices = numberedVertices(9);
    // No triangle uses vertex 4. The tracer looks there after finishing 0-3, finds no edge and
    // stops, so the quad 5-8 is reported instead of traced.
    auto trace = traceOutline(std::vector<int>{0, 1, 2, 0, 2, 3, 5, 6, 7, 5, 7, 8}, vertices);
    ASSERT_EQ(trace.paths.size(), 1u);
    EXPECT_EQ(vertexIds(trace.paths[0]), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(trace.skipped.size(), 1u);
    EXPECT_NE(trace.skipped[0].find("4 outline vertices are on no traced loop (lowest 5)"),
              std::string::npos);
}

TEST(TerrainOutline, SharedEdgesNeverReachAPath) {
    struct Case {
        const char* name;
        std::vector<int> triangles;
        std::vector<std::vector<int>> loops;
    };
    // In the last case 0->1->2 and 0->3->2 remain once the diagonal is gone. Two edges leave
    // vertex 0 and none leaves 2, so no walk can return to its start.
    const Case cases[] = {
        {"hexagon fan around vertex 0", {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}, {{0, 1, 2, 3, 4, 5}}},
        {"quad with its diagonal listed 2-0 first", {2, 0, 1, 3, 0, 2}, {{0, 1, 2, 3}}},
        // Both triangles run 2->0: the diagonal still goes, and the rest is no closed loop.
        {"quad with one triangle wound the other way", {0, 1, 2, 0, 3, 2}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Six vertices serve all the cases. The quads use only four, and vertices that belong to
        // no triangle add nothing to the loops.
        auto vertices = numberedVertices(6);
        auto trace = traceOutline(c.triangles, vertices);
        std::vector<std::vector<int>> loops;
        for (auto& path : trace.paths) loops.push_back(vertexIds(path));
        EXPECT_EQ(loops, c.loops);
        expectNoSharedEdgeOnAPath(c.triangles, trace);
    }
}

TEST(TerrainOutline, BrokenMeshesEndKeepTheLoopsFoundAndSayWhatWasSkipped) {
    struct Case {
        const char* name;
        std::vector<int> triangles;
        int vertexCount;
        std::vector<std::vector<int>> loops;
        std::vector<std::string> notes;
    };
    // The notes are parts of the messages, in the order they are reported. Triangles are numbered
    // from 0, so the bad one in a list of two is triangle 1, and it is dropped as a whole while
    // the other is still traced. A list of seven indices leaves 7 - 2 * 3 = 1 over.
    const Case cases[] = {
        {"vertex 0 inside a fan",
         {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1},
         5,
         {},
         {"vertex 0 is not on the outline", "4 outline vertices are on no traced loop (lowest 1)"}},
        // Two triangles touching at vertex 0 only: the walk from 3 runs into the first loop for ever.
        {"outline touching itself at vertex 0",
         {0, 1, 2, 0, 3, 4},
         5,
         {{0, 1, 2}},
         {"vertex 0 starts two outline edges; kept 0->1, skipped 0->3",
          "the outline from vertex 3 does not lead back to it",
          "2 outline vertices are on no traced loop (lowest 3)"}},
        {"collapsed triangle beside a quad", {0, 1, 2, 0, 2, 3, 1, 1, 1}, 4, {{0, 1, 2, 3}}, {}},
        {"vertex index past the end",
         {0, 1, 2, 0, 2, 9},
         4,
         {{0, 1, 2}},
         {"triangle 1 uses a vertex outside 0..3"}},
        {"negative vertex index",
         {0, 1, 2, 0, -1, 2},
         4,
         {{0, 1, 2}},
         {"triangle 1 uses a vertex outside 0..3"}},
        {"index list cut short", {0, 1, 2, 0, 2, 3, 1}, 4, {{0, 1, 2, 3}}, {"the last 1 are ignored"}},
        {"empty mesh", {}, 0, {}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto vertices = numberedVertices(c.vertexCount);
        auto trace = traceOutline(c.triangles, vertices);
        std::vector<std::vector<int>> loops;
        for (auto& path : trace.paths) loops.push_back(vertexIds(path));
        EXPECT_EQ(loops, c.loops);
        // ASSERT and not EXPECT, as the loop below indexes both lists by the same i. An unexpected
        // extra note fails here too.
        ASSERT_EQ(trace.skipped.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i)
            EXPECT_NE(trace.skipped[i].find(c.notes[i]), std::string::npos) << trace.skipped[i];
    }
}

TEST(TerrainOutline, EndsOnArbitraryTriangleSoup) {
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing mesh comes
    // up again in every run. Taking remainders keeps that true across libraries, which a standard
    // distribution would not.
    std::mt19937 rng(12345);
    for (int mesh = 0; mesh < 3000; ++mesh) {
        const int vertexCount = 3 + int(rng() % 7);
        // One to six triangles over three to nine vertices. With so few vertices, shared edges,
        // repeated triangles and collapsed ones such as 1, 1, 1 come up often.
        std::vector<int> triangles(3 * (1 + rng() % 6));
        for (int& i : triangles) i = int(rng() % vertexCount);
        auto vertices = numberedVertices(vertexCount);
        auto trace = traceOutline(triangles, vertices);
        // Limits the number of paths by the number of vertices. A walk that never ended would show
        // as a test that hangs, not as a failed check.
        ASSERT_LE(trace.paths.size(), size_t(vertexCount));
        for (auto& path : trace.paths) ASSERT_GE(path.size(), 3u);
        expectNoSharedEdgeOnAPath(triangles, trace);
    }
}
