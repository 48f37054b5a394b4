/*
 * Adds the camera, the renderers, the mesh filter and the image effects to the global component
 * registry.
 */
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Registers this module's component types with Registry::global().
void registerRenderTypes() {
    Registry& r = Registry::global();
    // The names are plain strings, so renaming a class leaves its registered name unchanged until
    // edited here.
    r.add<Camera>("Camera");
    r.add<SpriteRenderer>("SpriteRenderer");
    r.add<LineRenderer>("LineRenderer");
    r.add<MeshFilter>("MeshFilter");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<ParticleEmitter>("ParticleEmitter");
    r.add<Vignette>("Vignette");
    r.add<Grayscale>("Grayscale");
}

} // namespace engine
