/*
 * Finds the camera a scene is seen through and turns its position and size into a CameraView,
 * which does the arithmetic for both point conversions.
 */
#include "engine/render/Camera.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

void Camera::fields(FieldList<Camera>& f) {
    f.add("orthographicSize", &Camera::orthographicSize)
        .add("backgroundColor", &Camera::backgroundColor)
        .add("horizonColor", &Camera::horizonColor);
    f.check([](Camera& c) {
        return requireAbove("Camera.orthographicSize", c.orthographicSize, 0, 5, "a camera needs a positive half-height");
    });
}

// Tagged cameras win over untagged ones; a tagged object that is inactive or lacks an enabled
// camera is passed over.
Camera* Camera::main(const Scene& scene) {
    for (Object* o : scene.findWithTag("MainCamera"))
        if (o->activeInHierarchy())
            if (Camera* c = o->get<Camera>(); c && c->enabled()) return c;
    for (Camera* c : scene.findAll<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

// A NaN size fails the comparison too, so it also becomes 1e-4.
CameraView Camera::view() const {
    // A size of zero or less would divide by zero; the smallest sensible view stands in.
    return {transform().position2(), orthographicSize > 1e-4f ? orthographicSize : 1e-4f};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec2 s = view().worldToScreen(Vec2(world));
    return {s.x, s.y, world.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec2 w = view().screenToWorld(Vec2(screen));
    return {w.x, w.y, screen.z};
}

} // namespace engine
