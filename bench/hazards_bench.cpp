// The frame in which 20 explosive crates chain-react among 50 figures, next to an ordinary frame of
// the same scene (the figures standing posed, the crates resting). Run: ./build/hazards_bench
#include <string>

#include <benchmark/benchmark.h>

#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/hazards/ItemsTnt.h"

namespace {

constexpr int kFigures = 50;
constexpr int kCrates = 20;
constexpr float kFrame = 1.0f / 60;

// Figures 3 units apart on flat ground, a crate between every second and third figure: every crate
// lies within the blast radius of its neighbours, so one sets off all the others in the same frame.
std::string sceneJson() {
    std::string s = R"({"name": "Yard", "children": [
      {"name": "GameManager", "components": [{"type": "IGameManager"}, {"type": "GameController"},
        {"type": "EffectManager", "_smoke": {"template": "effects/smoke"}, "_dust": {"template": "effects/dust"},
         "_blood": {"template": "effects/blood"}},
        {"type": "SoundManager", "_audioCry": [{"clip": "cry1"}], "_boom": {"clip": "boom"}}]},
      {"name": "Ground", "tag": "Concrete", "layer": 11, "position": [75, -1],
       "components": [{"type": "BoxCollider2D", "size": [400, 2], "friction": 0.9}]})";
    for (int i = 0; i < kFigures; ++i)
        s += R"(, {"template": "figures/stick1", "name": "F)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(i * 3) + ", 0]}";
    for (int i = 0; i < kCrates; ++i)
        s += R"(, {"template": "hazards/tnt", "name": "C)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(i * 7.5 + 1.5) + ", 1.4]}";
    return s + "]}";
}

struct Yard {
    engine::Runtime rt;
    Yard() {
        game::registerGameTypes();
        engine::SceneFile::loadText(rt.scene(), sceneJson(), "bench.json");
        for (int i = 0; i < 30; ++i) rt.frame(kFrame); // settled on the ground
    }
};

void BM_OrdinaryFrame(benchmark::State& state) {
    Yard yard;
    for (auto _ : state) yard.rt.frame(kFrame);
}

void BM_ChainReactionFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto yard = std::make_unique<Yard>();
        auto* first = yard->rt.scene().findObject("C0")->get<game::ItemsTnt>();
        state.ResumeTiming();
        first->Boom();
        yard->rt.frame(kFrame);
        state.PauseTiming();
        int blown = 0;
        for (auto* crate : yard->rt.scene().findAll<game::ItemsTnt>(true)) blown += crate->_on;
        state.counters["crates_blown"] = blown;
        yard.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_OrdinaryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainReactionFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
