// What a level's background layers cost to draw: one frame of each shipped level on the software
// canvas (960x540), the camera part-way along the course, with and without the level's Backdrop.
#include "engine/runtime/Engine.h"
#include "engine/render/RenderService.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

void drawLevel(benchmark::State& state, const std::string& level, bool withBackdrop) {
    game::registerGameTypes();
    engine::Runtime rt;
    engine::SceneFile::loadText(rt.scene(), R"({"name": "Bench", "children": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "orthographicSize": 17}]},
        {"template": "levels/)" + level + R"("}]})",
                                "bench.json");
    if (!withBackdrop)
        if (engine::Object* backdrop = rt.scene().findObject("Backdrop")) rt.scene().remove(*backdrop);
    // DROP=Name,Name...: leave those parts of the backdrop out, to see what each costs.
    if (const char* drop = std::getenv("DROP")) {
        std::string list = drop;
        for (size_t at = 0; at <= list.size();) {
            size_t end = std::min(list.find(',', at), list.size());
            if (engine::Object* o = rt.scene().findObject(list.substr(at, end - at))) rt.scene().remove(*o);
            at = end + 1;
        }
    }
    rt.frame(1.0f / 60);
    // Along the course, where the layers have moved and the scenery stands on screen.
    rt.scene().findObject("Camera")->transform().setPosition({150, -5, -10});
    for (int i = 0; i < 5; ++i) rt.frame(1.0f / 60);
    engine::RenderService& render = engine::RenderService::of(rt);
    for (auto _ : state) {
        render.drawScene(rt.scene());
        benchmark::DoNotOptimize(render.frame()->pixels);
    }
}

} // namespace

BENCHMARK_CAPTURE(drawLevel, level1_with, std::string("level1"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawLevel, level1_without, std::string("level1"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawLevel, level2_with, std::string("level2"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawLevel, level2_without, std::string("level2"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawLevel, level3_with, std::string("level3"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawLevel, level3_without, std::string("level3"), false)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
