// The 3D car course: one frame of the 3D view on the software canvas (960x540 drawn at 1920x1080),
// and one frame of simulation (physics steps and the car's control) with the gas held.
#include <benchmark/benchmark.h>

#include "engine/runtime/Engine.h"
#include "engine/render/RenderService.h"
#include "game/GameTypes.h"

namespace {

void loadCourse(engine::Runtime& rt) {
    game::registerGameTypes();
    if (!rt.loadSceneNow(4)) std::abort();
    rt.input().setKey("Right", true);
    for (int i = 0; i < 300; ++i) rt.frame(1.0f / 60); // on the first ramp
}

void BM_Car3DViewFrame(benchmark::State& state) {
    engine::Runtime rt;
    loadCourse(rt);
    engine::RenderService& render = engine::RenderService::of(rt);
    for (auto _ : state) {
        render.drawScene(rt.scene());
        benchmark::DoNotOptimize(render.frame()->pixels);
    }
}

void BM_Car3DSimulationFrame(benchmark::State& state) {
    engine::Runtime rt;
    loadCourse(rt);
    for (auto _ : state) rt.frame(1.0f / 60);
}

} // namespace

BENCHMARK(BM_Car3DViewFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Car3DSimulationFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
