/*
 * Turns a list of 3D points into one thick polyline on screen. Each draw refills a member buffer
 * with the projected points, so its storage is reused and nothing else carries over from one draw
 * to the next.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LineRenderer::fields(FieldList<LineRenderer>& f) {
    f.base<Renderer>()
        .add("points", &LineRenderer::points)
        .add("useWorldSpace", &LineRenderer::useWorldSpace)
        .add("width", &LineRenderer::width)
        .add("loop", &LineRenderer::loop)
        .add("color", &LineRenderer::color);
}

// A negative count empties the line; shrinking drops points from the end.
void LineRenderer::setPositionCount(int count) { points.resize(size_t(std::max(count, 0)), Vec3(0)); }

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        logError(object().path(), ": LineRenderer point ", index, " is outside its ", positionCount(),
                 " points");
        return;
    }
    points[size_t(index)] = position;
}

// Reading outside the list quietly gives the origin, where setPosition() logs an error.
Vec3 LineRenderer::position(int index) const {
    return index >= 0 && index < positionCount() ? points[size_t(index)] : Vec3(0);
}

void LineRenderer::draw(RenderContext& context) {
    if (points.empty() || color.a <= 0) return;
    screen_.clear();
    float pixels = width * context.view.pixelsPerUnit();
    if (useWorldSpace) {
        for (Vec3 p : points) screen_.push_back(context.toScreen(Vec2(p)));
    } else {
        const glm::mat4 m = transform().worldMatrix();
        for (Vec3 p : points) screen_.push_back(context.toScreen(m, Vec2(p)));
        Vec3 scale = transform().lossyScale();
        // A polyline has one width, so the larger axis decides: scale (2, -3) makes it three times
        // as thick, and fabs keeps mirroring from turning it negative.
        pixels *= std::max(std::fabs(scale.x), std::fabs(scale.y));
    }
    context.draw.polyline(screen_, pixels, color, loop);
}

} // namespace engine
