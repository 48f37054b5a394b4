/*
 * Builds shape outlines by name, cuts them to a fill amount and triangulates them for painting.
 * uiShapeOutlines gives polygons in the rect's frame, enlarging icons from a unit square;
 * uiApplyFill clips them against convex regions; UiShapeCache::get runs both and keeps the result
 * while its key stays the same. The list in uiShapeNames and the name tests in icon and
 * uiShapeOutlines must be kept in step, since a name that is listed but not tested for is drawn as
 * a box.
 */
#include "engine/ui/UiShapes.h"

#include "engine/render/Triangulate.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kCircleSegments = 48;
// Steps per quarter turn; both ends of each arc are included, so a rounded box has 4 times 9, or
// 36, points.
constexpr int kCornerSegments = 8;

Vec2 polar(Vec2 centre, float radius, float degrees) {
    return centre + radius * Vec2(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
}

UiPolygon box(Vec2 lo, Vec2 hi) { return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}; }

UiPolygon ellipse(Vec2 size) {
    UiPolygon out;
    Vec2 c = size * 0.5f;
    for (int i = 0; i < kCircleSegments; ++i) {
        float a = 2 * kPi * float(i) / kCircleSegments;
        // The product is taken per axis, so a 100 by 50 rect gets radii 50 and 25 and the shape is
        // round only in a square rect.
        out.push_back(c + c * Vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

UiPolygon roundedBox(Vec2 size, float radius) {
    // Limiting the radius to half the shorter side keeps the corner arcs from overlapping: 30 on a
    // 100 by 40 rect becomes 20, which makes the short ends half circles.
    float r = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    if (r <= 0) return box({0, 0}, size);
    UiPolygon out;
    // The order matters: corner n sweeps from -90 + 90n degrees, so the list starts at the bottom
    // right and goes counter-clockwise. The straight sides arise where one arc's end joins the
    // next one's start.
    const Vec2 centres[] = {{size.x - r, r}, {size.x - r, size.y - r}, {r, size.y - r}, {r, r}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kCornerSegments; ++i)
            out.push_back(polar(centres[corner], r, -90.0f + 90.0f * (corner + float(i) / kCornerSegments)));
    return out;
}

// A band between two radii, from angle a0 to a1 (degrees, counter-clockwise).
UiPolygon arcBand(Vec2 c, float inner, float outer, float a0, float a1, int segments = 24) {
    UiPolygon out;
    // Out along the outer radius and back along the inner one, so the band closes without crossing
    // itself; 24 segments give 50 points.
    for (int i = 0; i <= segments; ++i) out.push_back(polar(c, outer, a0 + (a1 - a0) * float(i) / segments));
    for (int i = segments; i >= 0; --i) out.push_back(polar(c, inner, a0 + (a1 - a0) * float(i) / segments));
    return out;
}

UiPolygon cross(float degrees) {
    // Half the thickness and the reach of an arm from the centre. The arm tips lie about 0.39 from
    // the centre, so the cross stays within the unit square at any angle.
    const float h = 0.09f, l = 0.38f;
    const Vec2 arms[] = {{-h, l}, {h, l},   {h, h},   {l, h},   {l, -h}, {h, -h},
                         {h, -l}, {-h, -l}, {-h, -h}, {-l, -h}, {-l, h}, {-h, h}};
    UiPolygon out;
    for (Vec2 p : arms) out.push_back(Vec2(0.5f) + rotate(p, degrees));
    return out;
}

UiPolygon star() {
    // Outer and inner points alternate every 36 degrees, starting with a tip at the top.
    UiPolygon out;
    for (int i = 0; i < 10; ++i)
        out.push_back(polar({0.5f, 0.48f}, i % 2 ? 0.19f : 0.46f, 90.0f + 36.0f * i));
    return out;
}

UiPolygon chevron(bool right) {
    UiPolygon p = {{0.3f, 0.18f},  {0.42f, 0.08f}, {0.78f, 0.5f},
                   {0.42f, 0.92f}, {0.3f, 0.82f},  {0.57f, 0.5f}};
    // Mirroring reverses the winding to clockwise, which painters accept.
    if (!right)
        for (Vec2& v : p) v.x = 1 - v.x;
    return p;
}

UiPolygon speaker() {
    return {{0.1f, 0.36f}, {0.28f, 0.36f}, {0.52f, 0.14f}, {0.52f, 0.86f}, {0.28f, 0.64f}, {0.1f, 0.64f}};
}

// Icons are drawn in a unit square, y up.
std::vector<UiPolygon> icon(const std::string& name) {
    if (name == "icon-play") return {{{0.25f, 0.14f}, {0.86f, 0.5f}, {0.25f, 0.86f}}};
    if (name == "icon-pause")
        return {box({0.22f, 0.14f}, {0.42f, 0.86f}), box({0.58f, 0.14f}, {0.78f, 0.86f})};
    if (name == "icon-close") return {cross(45)};
    if (name == "icon-plus") return {cross(0)};
    if (name == "icon-check")
        return {
            {{0.1f, 0.52f}, {0.22f, 0.64f}, {0.42f, 0.44f}, {0.78f, 0.84f}, {0.9f, 0.72f}, {0.42f, 0.2f}}};
    if (name == "icon-star") return {star()};
    if (name == "icon-home")
        return {{{0.5f, 0.9f},
                 {0.92f, 0.5f},
                 {0.8f, 0.5f},
                 {0.8f, 0.12f},
                 {0.58f, 0.12f},
                 {0.58f, 0.36f},
                 {0.42f, 0.36f},
                 {0.42f, 0.12f},
                 {0.2f, 0.12f},
                 {0.2f, 0.5f},
                 {0.08f, 0.5f}}};
    if (name == "icon-menu")
        return {box({0.14f, 0.18f}, {0.86f, 0.3f}), box({0.14f, 0.44f}, {0.86f, 0.56f}),
                box({0.14f, 0.7f}, {0.86f, 0.82f})};
    // The ring runs from 120 to 400 degrees, leaving a gap from 40 to 120. The arrowhead has its
    // base across the ring at 120 and its tip inside the gap at 70, on the band's middle radius of
    // 0.31.
    if (name == "icon-restart")
        return {arcBand({0.5f, 0.5f}, 0.25f, 0.37f, 120, 400),
                {polar({0.5f, 0.5f}, 0.46f, 120), polar({0.5f, 0.5f}, 0.16f, 120),
                 polar({0.5f, 0.5f}, 0.31f, 70)}};
    if (name == "icon-sound")
        return {speaker(), arcBand({0.52f, 0.5f}, 0.12f, 0.18f, -50, 50, 12),
                arcBand({0.52f, 0.5f}, 0.26f, 0.32f, -50, 50, 12)};
    if (name == "icon-mute") {
        UiPolygon x = cross(45);
        // Shrinks the cross about its own centre and moves it to x = 0.74, where it clears the
        // speaker's right edge at 0.52.
        for (Vec2& v : x) v = Vec2(0.74f, 0.5f) + (v - Vec2(0.5f)) * 0.45f;
        return {speaker(), x};
    }
    if (name == "icon-lock")
        return {box({0.2f, 0.1f}, {0.8f, 0.56f}), arcBand({0.5f, 0.56f}, 0.17f, 0.26f, 0, 180)};
    if (name == "icon-video")
        return {box({0.08f, 0.26f}, {0.64f, 0.74f}), {{0.64f, 0.5f}, {0.92f, 0.26f}, {0.92f, 0.74f}}};
    if (name == "icon-left") return {chevron(false)};
    if (name == "icon-right") return {chevron(true)};
    return {};
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for a counter-clockwise outline with y up, negative for a clockwise one.
float signedArea(const UiPolygon& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += cross2(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

} // namespace

const std::vector<std::string>& uiShapeNames() {
    static const std::vector<std::string> names = {
        "box",       "rounded",    "circle",     "arrow",     "icon-play", "icon-pause",   "icon-close",
        "icon-plus", "icon-check", "icon-star",  "icon-home", "icon-menu", "icon-restart", "icon-sound",
        "icon-mute", "icon-lock",  "icon-video", "icon-left", "icon-right"};
    return names;
}

bool isUiShape(const std::string& name) {
    const auto& n = uiShapeNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

std::vector<UiPolygon> uiShapeOutlines(const std::string& name, Vec2 size, float cornerRadius) {
    if (name == "rounded") return {roundedBox(size, cornerRadius)};
    if (name == "circle") return {ellipse(size)};
    if (name == "arrow") {
        float w = size.x, h = size.y;
        return {{{0, 0.3f * h},
                 {0.6f * w, 0.3f * h},
                 {0.6f * w, 0},
                 {w, 0.5f * h},
                 {0.6f * w, h},
                 {0.6f * w, 0.7f * h},
                 {0, 0.7f * h}}};
    }
    if (name.rfind("icon-", 0) == 0) {
        std::vector<UiPolygon> shapes = icon(name);
        float side = std::min(size.x, size.y);
        // A 200 by 80 rect gives side 80 and origin (60, 0), so the icon point (0.5, 0.9) lands at
        // (100, 72).
        Vec2 origin = (size - Vec2(side)) * 0.5f;
        for (UiPolygon& p : shapes)
            for (Vec2& v : p) v = origin + v * side;
        // An unknown icon name yields no outlines and falls through to the box below.
        if (!shapes.empty()) return shapes;
    }
    return {box({0, 0}, size)};
}

UiPolygon clipToConvex(const UiPolygon& subject, const UiPolygon& clip) {
    UiPolygon out = subject;
    // Flips the side test for a clockwise clip polygon, so that inside means the same for both
    // windings.
    float orientation = signedArea(clip) >= 0 ? 1.0f : -1.0f;
    // Each pass cuts what is left along the line through one clip edge and hands the result to the
    // next pass.
    for (size_t i = 0; i < clip.size() && !out.empty(); ++i) {
        Vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
        auto inside = [&](Vec2 p) { return orientation * cross2(b - a, p - a) >= 0; };
        UiPolygon in = std::move(out);
        out.clear();
        for (size_t j = 0; j < in.size(); ++j) {
            Vec2 p = in[j], q = in[(j + 1) % in.size()];
            bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) {
                // One end is inside and the other strictly outside, so dp and dq differ and the
                // division is defined. With dp = 3 and dq = -1 the crossing lies three quarters of
                // the way from p to q.
                float dp = cross2(b - a, p - a), dq = cross2(b - a, q - a);
                out.push_back(p + (q - p) * (dp / (dp - dq)));
            }
        }
    }
    // One or two points left over are a mere touch and enclose no area; uiApplyFill drops the
    // empty result.
    if (out.size() < 3) out.clear();
    return out;
}

std::vector<UiPolygon> uiApplyFill(const std::vector<UiPolygon>& outlines, Vec2 size, FillMethod method,
                                   float amount) {
    amount = clamp01(amount);
    if (amount >= 1) return outlines;
    std::vector<UiPolygon> out;
    if (amount <= 0) return out;
    std::vector<UiPolygon> regions;
    if (method == FillMethod::Horizontal) {
        // The region passes the rect by one unit on the left, top and bottom, so only its right
        // edge cuts: amount 0.25 of a 200 wide rect cuts at x = 50.
        regions.push_back(box({-1, -1}, {size.x * amount, size.y + 1}));
    } else {
        // Convex wedges of at most 90 degrees whose far edge lies beyond the rect.
        Vec2 c = size * 0.5f;
        // The far edge of a wedge is a straight chord, which at 90 degrees comes as near as 0.71
        // of the reach to the centre. Twice the diagonal keeps it well beyond the corners, half a
        // diagonal away.
        float reach = 2 * glm::length(size) + 1;
        float sweep = 360 * amount;
        // An amount of 0.6 sweeps 216 degrees and needs three wedges of 72, running from 90 down
        // to 18, -54 and -126. Angles fall, so the wedges wind clockwise.
        int pieces = int(std::ceil(sweep / 90));
        for (int i = 0; i < pieces; ++i) {
            float a0 = 90 - sweep * float(i) / pieces, a1 = 90 - sweep * float(i + 1) / pieces;
            regions.push_back({c, polar(c, reach, a0), polar(c, reach, a1)});
        }
    }
    for (const UiPolygon& shape : outlines)
        for (const UiPolygon& region : regions)
            if (UiPolygon part = clipToConvex(shape, region); !part.empty()) out.push_back(std::move(part));
    return out;
}

const UiShapeMesh& UiShapeCache::get(const std::string& name, Vec2 size, float cornerRadius,
                                     FillMethod method, float amount) {
    // Without built_, a first request equal to the members' defaults would get the empty mesh. One
    // result is held, and the returned reference shows the new shape after a call with another
    // key.
    if (built_ && name == name_ && size == size_ && cornerRadius == cornerRadius_ && method == method_ &&
        amount == amount_)
        return mesh_;
    built_ = true;
    name_ = name, size_ = size, cornerRadius_ = cornerRadius, method_ = method, amount_ = amount;
    mesh_.outlines = uiApplyFill(uiShapeOutlines(name, size, cornerRadius), size, method, amount);
    mesh_.triangles.clear();
    // Triangle lists are added in outline order, because paintImage pairs the two by index.
    for (const UiPolygon& polygon : mesh_.outlines) mesh_.triangles.push_back(triangulate(polygon));
    return mesh_;
}

} // namespace engine
