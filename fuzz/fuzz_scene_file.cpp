// Scene files as `--scene FILE` loads them: read, built, checked, then a few frames run so that what
// the components do with the values (bodies, meshes, texts) is covered too.
#include <fstream>
#include <unistd.h>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& rt = fuzz::runtime();
    static const std::string path = "/tmp/ragride-fuzz-scene-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    if (rt.loadSceneNow(path))
        for (int i = 0; i < 3; ++i) rt.frame(1.0f / 60);
    return 0;
}
