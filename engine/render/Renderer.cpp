/*
 * Maps local points through the world matrix and the camera view, and lists the sorting order as a
 * field.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Registry.h"

namespace engine {

Vec2 RenderContext::toScreen(const glm::mat4& m, Vec2 local) const {
    glm::vec4 world = m * glm::vec4(local, 0, 1);
    return view.worldToScreen({world.x, world.y});
}

void Renderer::fields(FieldList<Renderer>& f) { f.add("sortingOrder", &Renderer::sortingOrder); }

} // namespace engine
