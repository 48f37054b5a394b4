/*
 * Checks how outlines are cut into convex pieces slab by slab, how those pieces are set back under
 * a skin, and how an outline is clipped to boxes. The helpers at the top measure rings by brute
 * force, point by point and edge by edge, so coverage is judged apart from the code under test.
 * One list of outlines, from plain ground to a self-crossing shape, feeds both the covering test
 * and the inset test. The remaining tests use shapes of their own to pin down overlap counts, the
 * choice of cuts and exact seams.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics2d/PolygonClip2D.h"
#include "engine/physics2d/PolygonDecomposition2D.h"
#include "engine/physics2d/PolygonInset2D.h"
#include "engine/physics2d/PolygonSlabs2D.h"

using namespace engine;

namespace {

using Ring = std::vector<Vec2>;

// Counts the edges crossed by a ray from p towards +x; an odd number means inside, whichever way
// the ring winds. Comparing both ends with the same > counts a shared corner once and skips level
// edges, so the division cannot be by zero. j trails i and starts at the last point, which closes
// the ring.
bool insideRing(const Ring& r, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if ((r[i].y > p.y) != (r[j].y > p.y) &&
            p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
            in = !in;
    return in;
}

// Projects p onto each edge and clamps to its ends. The floor of 1e-20 keeps an edge of zero
// length from dividing by zero: t becomes 0 and the distance is that to the point.
float distanceToEdges(const Ring& r, Vec2 p) {
    float best = 1e30f;
    for (size_t i = 0; i < r.size(); ++i) {
        Vec2 a = r[i], b = r[(i + 1) % r.size()];
        float t = std::clamp(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-20f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + t * (b - a))));
    }
    return best;
}

// Starts inside out, so the first point sets both corners.
struct Bounds {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
};
Bounds boundsOf(const Ring& r) {
    Bounds b;
    for (Vec2 p : r) b.lo = glm::min(b.lo, p), b.hi = glm::max(b.hi, p);
    return b;
}

// A top profile of rolling hills and a kicker lip, a wall at each end and a flat bottom far below:
// the shape of a level's ground.
Ring ground(float length, float bottom) {
    // Runs left to right along the top and back along the bottom, which is clockwise. The extra
    // drop appears once, at x of about 40.52, and only if the ground is longer than that.
    Ring r{{0, 6}};
    for (float x = 0.5f; x < length - 0.5f; x += 0.667f) {
        float y = 2 * std::sin(x * 0.11f) + 0.7f * std::sin(x * 0.53f);
        r.push_back({x, y});
        if (std::fabs(x - 40.5f) < 0.3f) r.push_back({x + 0.025f, y - 6}); // a drop just past a lip
    }
    r.push_back({length, 6});
    r.push_back({length, bottom});
    r.push_back({0, bottom});
    return r;
}

// `simple` is false where the outline crosses itself; slabPieces must then report failure and
// cover the convex hull instead.
struct OutlineCase {
    std::string name;
    Ring outline;
    bool simple = true;
};

std::vector<OutlineCase> outlineCases() {
    std::vector<OutlineCase> cases;
    cases.push_back({"deep ground", ground(120, -50)});
    Ring cw = ground(30, -3);
    std::reverse(cw.begin(), cw.end());
    cases.push_back({"shallow ground, other winding", cw});
    cases.push_back({"thin wide platform", {{0, 0}, {40, 0}, {40, 0.4f}, {0, 0.4f}}});
    // Seen from above it covers itself: an overhang with a cave under it, so slabs hold two loops.
    cases.push_back({"overhang", {{0, 0}, {20, 0}, {20, 2}, {6, 2}, {6, 4}, {24, 4}, {24, 6}, {0, 6}}});
    // Twelve teeth, each half a unit wide and 2 high, on a base one unit deep. A slab of 3.5 spans
    // several teeth, so its part of the outline has many separate peaks.
    Ring comb;
    for (int i = 0; i < 12; ++i)
        comb.insert(comb.end(), {{float(i), 0}, {i + 0.5f, 0}, {i + 0.5f, 2}, {float(i + 1), 2}});
    comb.insert(comb.end(), {{12, -1}, {0, -1}});
    std::reverse(comb.begin(), comb.end());
    cases.push_back({"comb", comb});
    // A notch from the left whose tip lies on the cut: the left slab holds two loops meeting there.
    cases.push_back({"notch tip on a cut", {{0, 0}, {7, 0}, {7, 3}, {0, 3}, {0, 2}, {3.5f, 1.5f}, {0, 1}}});
    // A jog shorter than the weld, a spike a ten-thousandth wide, a top all but straight.
    cases.push_back({"nearly degenerate", {{0, 0}, {9, 0}, {9, 1}, {6.00001f, 1.00001f}, {6, 1}, {5.5001f, 1},
                                           {5.50005f, 3}, {5.5f, 1}, {0, 1.0000001f}}});
    // The two slanted edges cross at (6, 1.5), so there is no single inside. The expected cover is
    // the hull, a 12 by 3 box.
    cases.push_back({"self-intersecting", {{0, 0}, {12, 3}, {12, 0}, {0, 3}}, false});
    return cases;
}

TEST(PolygonSlabs2D, PiecesAreConvexBoundedAndCoverTheOutlineOnce) {
    const SlabLimits limits{3.5f, 4.0f};
    for (const OutlineCase& c : outlineCases()) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails.
        bool ok = !c.simple;
        auto pieces = slabPieces(c.outline, 8, 0.005f, limits, &ok);
        EXPECT_EQ(ok, c.simple);
        const Ring covered = c.simple ? c.outline : convexHull(c.outline);
        float area = 0;
        for (const Ring& p : pieces) {
            ASSERT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), 8u);
            EXPECT_GT(signedArea2(p), 0) << "counter-clockwise";
            EXPECT_EQ(convexHull(p).size(), p.size()) << "convex";
            // signedArea2 gives twice the area, hence the halving here and below.
            area += signedArea2(p) / 2;
            Bounds b = boundsOf(p);
            if (b.hi.x - b.lo.x <= limits.width + 1e-4f) continue;
            // Wider pieces lie deep: no point of the outline above them is nearer than the depth.
            for (Vec2 q : covered) {
                if (q.x > b.lo.x && q.x < b.hi.x && q.y > b.hi.y) {
                    EXPECT_GE(q.y - b.hi.y, limits.depth - 1e-4f) << "a wide piece near the top";
                }
            }
        }
        // The tolerance grows with the shape: for a 12 by 3 box, twice the area is 72 and the
        // slack 0.0072. Equal areas alone could hide an overlap that makes up for a gap, which is
        // why points are sampled as well.
        EXPECT_NEAR(area, std::fabs(signedArea2(covered)) / 2, 1e-4f * std::fabs(signedArea2(covered)));

        // Away from edges, every point of the outline is in exactly one piece and no other point is.
        Bounds all = boundsOf(covered);
        const int steps = 160;
        for (int i = 0; i <= steps; ++i)
            for (int j = 0; j <= steps; ++j) {
                // The odd fractions keep the samples off round coordinates, where corners and cuts
                // tend to lie. The last row and column fall just outside the bounds, so points
                // that no piece may hold are tested too.
                Vec2 p = all.lo + (all.hi - all.lo) * Vec2((i + 0.1234f) / steps, (j + 0.3771f) / steps);
                if (distanceToEdges(covered, p) < 1e-3f) continue;
                int holders = 0;
                for (const Ring& piece : pieces)
                    if (insideRing(piece, p) && distanceToEdges(piece, p) > 1e-5f) ++holders;
                // A point on the border between two pieces could count for both or neither through
                // rounding, so it is left out.
                bool seam = false;
                for (const Ring& piece : pieces) seam = seam || distanceToEdges(piece, p) <= 1e-5f;
                if (seam) continue;
                ASSERT_EQ(holders, insideRing(covered, p) ? 1 : 0) << "at " << p.x << ", " << p.y;
            }
    }
}

TEST(PolygonSlabs2D, ASegmentOnTheGroundOverlapsOnlyAFewPieces) {
    Ring outline = ground(300, -50);
    auto pieces = slabPieces(outline, 8, 0.005f, SlabLimits{3.5f, 4.0f});
    std::vector<Bounds> boxes;
    for (auto& p : pieces) boxes.push_back(boundsOf(p));
    int most = 0;
    for (float x = 1; x < 299; x += 0.37f) {
        // A figure's segment, a unit across, resting on the ground; Box2D fattens boxes by 0.1.
        float y = 2 * std::sin(x * 0.11f) + 0.7f * std::sin(x * 0.53f);
        // The box is 1.2 wide and reaches from 0.2 below the profile to 0.4 above it, so it
        // touches the pieces near the top even on a slope.
        Bounds seg{{x - 0.6f, y - 0.2f}, {x + 0.6f, y + 0.4f}};
        int overlaps = 0;
        for (auto& b : boxes)
            if (b.lo.x - 0.1f < seg.hi.x && b.hi.x + 0.1f > seg.lo.x && b.lo.y - 0.1f < seg.hi.y &&
                b.hi.y + 0.1f > seg.lo.y)
                ++overlaps;
        most = std::max(most, overlaps);
    }
    EXPECT_LE(most, 4);
    EXPECT_LT(pieces.size(), outline.size()) << "at most a piece per stretch of the top";
}

TEST(PolygonSlabs2D, CutsGoThroughOutlinePointsWhereTheyCan) {
    Ring pts{{0, 0}, {10, 0}, {10, 1}, {7.9f, 1}, {5.6f, 1}, {2.4f, 1.2f}, {0, 1}};
    // From 0 the reach ends at 3, and its far half, 1.5 to 3, holds the point at 2.4, so the cut
    // goes there. The next reach ends at 5.4; its far half from 3.9 holds no point, as 5.6 is just
    // beyond, so the cut falls at 5.4 itself.
    std::vector<float> cuts = slabCuts(pts, 3.0f);
    ASSERT_GE(cuts.size(), 2u);
    EXPECT_EQ(cuts.front(), 0);
    EXPECT_EQ(cuts.back(), 10);
    for (size_t i = 1; i < cuts.size(); ++i) {
        EXPECT_LE(cuts[i] - cuts[i - 1], 3.0f + 1e-6f);
        // Taking points from the far half only keeps each slab at least half the width, here 1.5.
        EXPECT_GE(cuts[i] - cuts[i - 1], 1.5f - 1e-6f) << "no sliver slabs";
    }
    EXPECT_EQ(cuts[1], 2.4f);
    EXPECT_EQ(cuts[2], 2.4f + 3.0f) << "no point in the far half of the reach: a cut of its own";
}

// Set back under a skin: a band along the outline that no piece holds, the solid below it still held
// once, and the seams where they were.
TEST(PolygonInset2D, PiecesLeaveABandUnderTheOutlineAndHoldWhatIsBelowIt) {
    const float inset = 0.05f;
    for (const OutlineCase& c : outlineCases()) {
        // An outline that crosses itself is covered by its hull, so a band along its own edges
        // would mean nothing there.
        if (!c.simple || c.name == "nearly degenerate") continue;
        SCOPED_TRACE(c.name);
        Ring outline = cleanOutline(c.outline, 0.005f);
        // The inward normal below is the left side of each edge, which is the inside only when the
        // ring runs counter-clockwise.
        if (signedArea2(outline) < 0) std::reverse(outline.begin(), outline.end());
        const auto pieces = slabPieces(outline, 8, 0.005f, SlabLimits{3.5f, 4.0f});
        const auto set = insetAlongOutline(pieces, outline, inset, 0.005f);
        ASSERT_FALSE(set.empty());
        for (const Ring& p : set) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_GT(signedArea2(p), 0) << "counter-clockwise";
            EXPECT_EQ(convexHull(p).size(), p.size()) << "convex";
        }
        // Counts the pieces holding q, leaving out those whose border passes within 1e-4 of it.
        auto holders = [&](Vec2 q) {
            int n = 0;
            for (const Ring& p : set) n += insideRing(p, q) && distanceToEdges(p, q) > 1e-4f;
            return n;
        };
        // Within four insets, 0.2 units, of a corner the bands of two edges meet and the depth
        // below one edge says little, so such samples are skipped.
        auto nearACorner = [&](Vec2 q) {
            for (Vec2 v : outline)
                if (glm::length(q - v) < 4 * inset) return true;
            return false;
        };
        int band = 0, below = 0;
        for (size_t i = 0; i < outline.size(); ++i) {
            Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            // The edge turned left by 90 degrees: an edge along +x gives (0, 1), up into a
            // counter-clockwise ring.
            Vec2 inward = glm::normalize(Vec2(a.y - b.y, b.x - a.x));
            for (float t = 0.05f; t < 1; t += 0.1f) {
                Vec2 on = a + t * (b - a);
                if (nearACorner(on)) continue;
                // Half an inset deep, 0.025 units, is the middle of the band, so no piece may hold
                // it.
                EXPECT_EQ(holders(on + 0.5f * inset * inward), 0) << "in the band at " << on.x << ", " << on.y;
                ++band;
                Vec2 deeper = on + 2 * inset * inward;
                bool seam = false;
                for (const Ring& p : set) seam = seam || distanceToEdges(p, deeper) <= 1e-4f;
                // Two insets in should be solid, unless the sample lies on a seam, has come out on
                // the far side of a thin part, or is within 0.075 of another edge, whose own band
                // may reach it.
                if (seam || !insideRing(outline, deeper) || distanceToEdges(outline, deeper) < 1.5f * inset) continue;
                EXPECT_EQ(holders(deeper), 1) << "below the band at " << deeper.x << ", " << deeper.y;
                ++below;
            }
        }
        // So many samples may be skipped that the loops could pass without checking anything;
        // these minimum counts rule that out.
        EXPECT_GT(band, 10);
        EXPECT_GT(below, 5);
    }
}

TEST(PolygonClip2D, NeighbouringBoxesShareTheirSeamExactly) {
    Ring r{{0, 0}, {10, 0}, {10, 3}, {7, 1.3f}, {3, 2.7f}, {0, 2}};
    // The boxes are open in y and share the line x = 5, which crosses the outline at y = 0 and,
    // halfway along the edge from (7, 1.3) to (3, 2.7), at about y = 2.
    auto left = clipToBox(r, ClipBox2D{-1, -ClipBox2D::kOpen, 5, ClipBox2D::kOpen});
    auto right = clipToBox(r, ClipBox2D{5, -ClipBox2D::kOpen, 11, ClipBox2D::kOpen});
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    auto onSeam = [](const Ring& loop) {
        std::vector<float> ys;
        for (Vec2 p : loop)
            if (p.x == 5) ys.push_back(p.y);
        std::sort(ys.begin(), ys.end());
        return ys;
    };
    // The heights are compared as exact floats: both sides must compute the same crossing to the
    // last bit, or a hairline gap or overlap would remain between neighbouring pieces.
    EXPECT_EQ(onSeam(left[0]), onSeam(right[0]));
    EXPECT_EQ(onSeam(left[0]).size(), 2u);
    // This box starts at x = 20, past the outline's end at 10, and clipping to it must give no
    // loops at all.
    EXPECT_TRUE(clipToBox(r, ClipBox2D{20, 0, 30, 1}).empty());
}

} // namespace
