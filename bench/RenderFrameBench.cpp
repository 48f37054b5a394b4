// Time to draw one frame, for the render demo scene, for a match (level 0, the gas held for two
// seconds), for a scene that is only background, and for any scene file named by
// RAGRIDE_RENDER_SCENE. Each scene is timed on both back ends of the same draw list:
//  - Software: the offscreen canvas (960x540, drawn at 1920x1080 and averaged down), as headless
//    runs, screenshots and golden images draw;
//  - Accelerated: the window's path (AcceleratedFrame) straight into a hidden 1280x720 window's
//    accelerated renderer when a display is there (under xvfb-run that is Mesa's llvmpipe), else
//    on an SDL software renderer standing in for it (the benchmark's label says which);
//    AcceleratedSupersampled: the same through the 2x render target. Their CPU column is the
//    program's own thread; the time column includes waiting for the renderer to finish.
// "Record" is the draw list alone (what every frame costs before any back end).
#include "engine/runtime/Engine.h"
#include "engine/render/AcceleratedFrame.h"
#include "engine/render/RenderService.h"
#include "game/GameTypes.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A hidden window with an accelerated renderer, or a software stand-in without a display.
struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string label;
    BenchWindow() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
            if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        }
        SDL_RendererInfo info;
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
            label = std::string("window renderer ") + info.name;
            return;
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        label = "no display: software stand-in";
    }
    ~BenchWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
    }
};

BenchWindow& benchWindow() {
    static BenchWindow w;
    return w;
}

enum class Path { Record, Software, Accelerated, AcceleratedSupersampled };

using Setup = std::function<void(engine::Runtime&)>;

void drawFrames(benchmark::State& state, const Setup& setup, Path path) {
    engine::Runtime rt;
    setup(rt);
    engine::RenderService& render = engine::RenderService::of(rt);
    std::unique_ptr<engine::AcceleratedFrame> accelerated;
    if (path == Path::Accelerated || path == Path::AcceleratedSupersampled) {
        accelerated = std::make_unique<engine::AcceleratedFrame>(benchWindow().renderer,
                                                                 path == Path::Accelerated ? 1 : 2);
        state.SetLabel(benchWindow().label);
    }
    for (auto _ : state) {
        const engine::DrawList& list = render.recordScene(rt.scene());
        if (path == Path::Software) render.canvas().draw(list);
        if (accelerated) {
            accelerated->draw(list, {0, 0, 1280, 720});
            SDL_RenderFlush(benchWindow().renderer);
            // The GPU works asynchronously; one pixel read waits for this frame to finish.
            uint32_t pixel = 0;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(benchWindow().renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            benchmark::DoNotOptimize(pixel);
        }
        benchmark::DoNotOptimize(render.frame()->pixels);
    }
    state.counters["triangles"] = double(render.drawList().triangleCount());
    state.counters["commands"] = double(render.drawList().commands().size());
}

Setup sceneText(std::string json) {
    return [json](engine::Runtime& rt) {
        engine::SceneFile::loadText(rt.scene(), json, "bench.json");
        for (int i = 0; i < 10; ++i) rt.frame(1.0f / 60); // particles in the air, caches warm
    };
}

// A level of the match scene, the gas held for two seconds: the vehicle is under way.
Setup matchSetup(int level) {
    return [level](engine::Runtime& rt) {
        rt.prefs().setInt("curLevel", level);
        rt.loadSceneNow(2);
        for (int i = 0; i < 30; ++i) rt.frame(1.0f / 60);
        rt.input().setKey("Right", true);
        for (int i = 0; i < 120; ++i) rt.frame(1.0f / 60);
    };
}

void registerScene(const std::string& name, const Setup& setup) {
    const std::pair<const char*, Path> paths[] = {
        {"/Record", Path::Record},
        {"/Software", Path::Software},
        {"/Accelerated", Path::Accelerated},
        {"/AcceleratedSupersampled", Path::AcceleratedSupersampled}};
    for (auto [suffix, path] : paths)
        benchmark::RegisterBenchmark((name + suffix).c_str(), [setup, path](benchmark::State& s) {
            drawFrames(s, setup, path);
        })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    registerScene("BM_DemoSceneFrame", sceneText(readFile(std::filesystem::path(__FILE__).parent_path() /
                                                          "../tests/fixtures/render/demo-scene.json")));
    registerScene("BM_MatchFrame", matchSetup(0));
    // The final level: its camera's vignette is strong, so the colour fringe covers most of the frame.
    registerScene("BM_FinalLevelFrame", matchSetup(11));
    registerScene("BM_BackgroundOnlyFrame",
                  sceneText(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
                      "backgroundColor": "#7db9e6", "horizonColor": "#f6e3c4"}]})"));
    if (const char* path = std::getenv("RAGRIDE_RENDER_SCENE"); path && *path)
        registerScene("BM_NamedSceneFrame", sceneText(readFile(path)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
