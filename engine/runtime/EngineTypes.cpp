/*
 * Registers the component types of the engine's modules by calling one function per module, and
 * supplies the core one, which adds Transform.
 */
#include "engine/core/Registry.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// Each engine module registers its component types here.
void registerCoreTypes();
void registerPhysics2DTypes();
void registerPhysics3DTypes();
void registerRenderTypes();
void registerRender3DTypes();
void registerAudioTypes();
void registerUiTypes();
void registerAnimationTypes();

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a nested call returns at once instead of registering twice.
    done = true;
    registerCoreTypes();
    registerPhysics2DTypes();
    registerPhysics3DTypes();
    registerRenderTypes();
    registerRender3DTypes();
    registerAudioTypes();
    registerUiTypes();
    registerAnimationTypes();
}

void registerCoreTypes() { Registry::global().add<Transform>("Transform"); }

} // namespace engine
