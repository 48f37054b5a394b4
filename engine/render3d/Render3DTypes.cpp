#include "engine/core/Registry.h"
#include "engine/render3d/Camera3D.h"
#include "engine/render3d/ShapeRenderer3D.h"

namespace engine {

// Registers this module's component types with Registry::global().
void registerRender3DTypes() {
    Registry& r = Registry::global();
    r.add<Camera3D>("Camera3D");
    r.add<CameraFollow3D>("CameraFollow3D");
    r.add<ShapeRenderer3D>("ShapeRenderer3D");
}

} // namespace engine
