// The jump-and-run course: one frame of the 3D view on the software canvas (the hero on the moving
// platform, the crates ahead), and one frame of simulation while the demo script runs the course.
#include <benchmark/benchmark.h>

#include "engine/runtime/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderService.h"
#include "game/GameTypes.h"

namespace {

void loadCourse(engine::Runtime& rt, int warmFrames) {
    game::registerGameTypes();
    if (!rt.loadSceneNow(3)) std::abort();
    rt.setInputScript(std::make_unique<engine::InputScript>(
        engine::InputScript::load(rt.contentPath("demo/platformer-run.input"))));
    for (int i = 0; i < warmFrames; ++i) rt.frame(1.0f / 60);
}

void BM_PlatformerViewFrame(benchmark::State& state) {
    engine::Runtime rt;
    loadCourse(rt, 760); // riding the platform
    engine::RenderService& render = engine::RenderService::of(rt);
    for (auto _ : state) {
        render.drawScene(rt.scene());
        benchmark::DoNotOptimize(render.frame()->pixels);
    }
}

// The whole scripted run, frame by frame; starts again when it ends.
void BM_PlatformerSimulationFrame(benchmark::State& state) {
    auto rt = std::make_unique<engine::Runtime>();
    loadCourse(*rt, 0);
    int frame = 0;
    for (auto _ : state) {
        if (++frame == 1300) {
            state.PauseTiming();
            rt = std::make_unique<engine::Runtime>();
            loadCourse(*rt, 0);
            frame = 0;
            state.ResumeTiming();
        }
        rt->frame(1.0f / 60);
    }
}

} // namespace

BENCHMARK(BM_PlatformerViewFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlatformerSimulationFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
