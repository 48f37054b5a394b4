/*
 * Loads, saves and draws one filled 2D shape. Shape names pass through a single table in both
 * directions. `draw` has two paths: a polygon goes out as a triangle mesh whose triangulation is
 * kept between calls, while the other shapes are built as outlines at screen size, divided back to
 * local units and then mapped to the screen. Both paths refill the same `outline_` buffer.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ShapeOutline.h"
#include "engine/render/Triangulate.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct ShapeName {
    SpriteShape shape;
    const char* name;
};
// Loading and saving both search this table, so a new shape needs a row here; the error text in
// `load` lists the names separately.
constexpr ShapeName kShapeNames[] = {{SpriteShape::Box, "box"},
                                     {SpriteShape::Circle, "circle"},
                                     {SpriteShape::Capsule, "capsule"},
                                     {SpriteShape::Polygon, "polygon"},
                                     {SpriteShape::Bone, "bone"}};
} // namespace

void FieldTraits<SpriteShape>::load(const Json& j, SpriteShape& v, LoadContext& c) {
    if (!j.is_string()) c.fail("expected a shape name, got " + jsonKind(j));
    for (const ShapeName& s : kShapeNames)
        if (j.get<std::string>() == s.name) {
            v = s.shape;
            return;
        }
    c.fail("unknown shape \"" + j.get<std::string>() + "\"; use box, circle, capsule, polygon or bone");
}

Json FieldTraits<SpriteShape>::save(const SpriteShape& v) {
    for (const ShapeName& s : kShapeNames)
        if (s.shape == v) return s.name;
    return "box";
}

void SpriteRenderer::fields(FieldList<SpriteRenderer>& f) {
    f.base<Renderer>()
        .add("sprite", &SpriteRenderer::sprite)
        .add("shape", &SpriteRenderer::shape)
        .add("size", &SpriteRenderer::size)
        .range(0, 1e5)
        .add("offset", &SpriteRenderer::offset)
        .add("cornerRadius", &SpriteRenderer::cornerRadius)
        .add("taper", &SpriteRenderer::taper)
        .add("points", &SpriteRenderer::points)
        .range(-1e5, 1e5)
        .add("color", &SpriteRenderer::color);
}

void SpriteRenderer::draw(RenderContext& context) {
    if (color.a <= 0) return;
    const glm::mat4 m = transform().worldMatrix();
    if (shape == SpriteShape::Polygon) {
        // Compared by value, so an edit in place is noticed too. `offset` plays no part, since
        // shifting a polygon leaves its triangles as they are.
        if (points != triangulatedPoints_) {
            triangulatedPoints_ = points;
            triangles_ = triangulate(points);
        }
        // One vertex per point, in the same order, because `triangles_` holds indices into
        // `points`.
        outline_.clear();
        for (Vec2 p : points) outline_.push_back(context.toScreen(m, p + offset));
        context.draw.mesh({.positions = outline_, .triangles = triangles_, .tint = color});
        return;
    }
    // Outlines are made at screen size, so arcs get as many points as they need there, then
    // mapped back through the object's transform.
    Vec3 scale = transform().lossyScale();
    // Screen pixels per local unit along the more stretched axis: 50 pixels per unit with scale
    // (2, -3) gives 150. Mirroring is left to the matrix.
    float k = context.view.pixelsPerUnit() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // Written as a negation so that NaN leaves here as well as zero, which would be divided by
    // below.
    if (!(k > 0)) return;
    outline_.clear();
    Vec2 centre = offset * k;
    float w = std::fabs(size.x) * k, h = std::fabs(size.y) * k;
    switch (shape) {
    case SpriteShape::Box:
        outline::roundedBox(outline_, centre, {w, h}, cornerRadius * k, 0);
        break;
    case SpriteShape::Circle:
        outline::circle(outline_, centre, w * 0.5f);
        break;
    case SpriteShape::Capsule: {
        // A size of 2 x 6 with k = 1 gives r = 1 and reach = 2: the end centres sit at -2 and 2,
        // and the caps bring the length to 6.
        float r = std::min(w, h) * 0.5f, reach = std::max(w, h) * 0.5f - r;
        Vec2 axis = h >= w ? Vec2(0, reach) : Vec2(reach, 0);
        outline::taperedStick(outline_, centre - axis, r, centre + axis, r);
        break;
    }
    case SpriteShape::Bone: {
        // Each end centre is pulled in by its own radius so the total length stays h. For w = 2, h
        // = 6, taper 0.5 the centres are at -2 and 2.5, and the tips at -3 and 3.
        float r = w * 0.5f, thin = r * std::clamp(taper, 0.0f, 1.0f);
        outline::taperedStick(outline_, centre + Vec2(0, -h * 0.5f + r), r, centre + Vec2(0, h * 0.5f - thin),
                              thin);
        break;
    }
    case SpriteShape::Polygon:
        break;
    }
    // Dividing by k undoes the enlargement first; the matrix applies the object's scale, which
    // would otherwise count twice.
    for (Vec2& p : outline_) p = context.toScreen(m, p / k);
    context.draw.fillConvex(outline_, color);
}

} // namespace engine
