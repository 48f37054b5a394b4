// Time to draw one frame on the software canvas (960x540, drawn at 1920x1080 and averaged down),
// for the render demo scene, for a scene that is only background, and for any scene file named by
// RAGRIDE_RENDER_SCENE.
#include "engine/runtime/Engine.h"
#include "engine/render/RenderService.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void drawFrames(benchmark::State& state, const std::string& sceneJson) {
    engine::Runtime rt;
    engine::SceneFile::loadText(rt.scene(), sceneJson, "bench.json");
    for (int i = 0; i < 10; ++i) rt.frame(1.0f / 60); // particles in the air, caches warm
    engine::RenderService& render = engine::RenderService::of(rt);
    for (auto _ : state) {
        render.drawScene(rt.scene());
        benchmark::DoNotOptimize(render.frame()->pixels);
    }
}

void BM_DemoSceneFrame(benchmark::State& state) {
    drawFrames(state, readFile(std::filesystem::path(__FILE__).parent_path() /
                               "../tests/fixtures/render/demo-scene.json"));
}

void BM_NamedSceneFrame(benchmark::State& state, std::string path) { drawFrames(state, readFile(path)); }

void BM_BackgroundOnlyFrame(benchmark::State& state) {
    drawFrames(state, R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
        "backgroundColor": "#7db9e6", "horizonColor": "#f6e3c4"}]})");
}

} // namespace

BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackgroundOnlyFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (const char* path = std::getenv("RAGRIDE_RENDER_SCENE"); path && *path)
        benchmark::RegisterBenchmark("BM_NamedSceneFrame", BM_NamedSceneFrame, std::string(path))
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
