// Templates as the store reads them: into a dormant scene, then copied into the live one the way a
// level or a vehicle is, run for a frame and removed.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& rt = fuzz::runtime();
    engine::Scene dormant(rt, "templates", true);
    try {
        engine::Object& original = engine::SceneFile::loadText(dormant, fuzz::text(data, size), "fuzz-template.json");
        engine::Object& copy = rt.scene().copy(original, engine::Vec3(0, 0, 0), 0);
        rt.frame(1.0f / 60);
        rt.scene().remove(copy);
        rt.frame(1.0f / 60);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
