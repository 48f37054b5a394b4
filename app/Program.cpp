#include "app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputScript.h"
#include "engine/io/SceneFile.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderService.h"
#include "engine/render/Window.h"
#include "game/core/MatchParts.h"
#include "game/host/DesktopHost.h"
#include "game/playtest/SensibleDriver.h"
#include "game/playtest/SoakRun.h"
#include "game/replay/RecordingFile.h"
#include "game/replay/ReplayService.h"
#include "game/replay/PlannedRun.h"
#include "game/replay/RunRandom.h"
#include "game/replay/ShareCode.h"
#include "game/replay/SharedSetup.h"
#include "game/ui/LoadErrorNotice.h"
#include "game/ui/RunReport.h"

namespace app {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr long kDefaultHeadlessFrames = 600;

void printDump(engine::Runtime& rt, const Options& o) {
    std::set<std::string> types(o.dump.begin(), o.dump.end());
    std::cout << engine::dumpComponents(rt.scene(), types).dump(2) << std::endl;
}

std::string sceneArgument(const Options& o, engine::Runtime& rt, bool fromCode) {
    if (o.demo) return "0";
    if (o.scene.empty() && (fromCode || o.soak >= 0)) return "2";
    if (o.scene.empty()) return "0";
    (void)rt;
    return o.scene;
}

bool loadFirstScene(engine::Runtime& rt, const std::string& scene) {
    char* end = nullptr;
    long index = std::strtol(scene.c_str(), &end, 10);
    if (!scene.empty() && !*end) {
        if (rt.sceneFile(int(index)).empty()) {
            engine::logError("scene index ", index, " does not exist");
            return false;
        }
        return rt.loadSceneNow(int(index));
    }
    return rt.loadSceneNow(scene);
}

} // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int run(const Options& o) {
    engine::RuntimeConfig config;
    config.headless = o.headless;
    // Nobody hears a headless run: no device to open, no clip to synthesise, no mix to render each
    // frame. The game's course does not hang on sound (batch runs and replays are silent too).
    config.sound = !o.headless;
    if (o.headless) config.silentReason = "headless run";
    config.prefsPath = engine::Prefs::defaultPath(o.saveDir);
    // --lang stands in for the device language, which the language manager reads at every start.
    config.deviceLanguage = o.lang;
    engine::Runtime rt(config);
    rt.setHost(game::DesktopHost::fromContent(rt));
    game::requireMatchParts(rt);

    if (o.level >= 0) rt.prefs().setInt("curLevel", o.level);
    if (o.vehicle >= 0) rt.prefs().setInt("curPlayer", o.vehicle);

    std::string inputFile = o.input;
    if (o.demo && inputFile.empty()) inputFile = rt.contentPath("demo/demo-run.input");
    if (!inputFile.empty()) {
        try {
            rt.setInputScript(std::make_unique<engine::InputScript>(engine::InputScript::load(inputFile)));
        } catch (const engine::LoadError& e) {
            std::fprintf(stderr, "ragride: %s\n", e.what());
            return 2;
        }
    }
    // A share code sets up the match as its sender played it; a bad one is named and the game goes on.
    std::optional<game::RunSetup> shared;
    if (!o.code.empty()) {
        const game::SharedSetup code = game::readShareCode(o.code);
        if (code.setup)
            shared = code.setup;
        else
            std::fprintf(stderr, "ragride: share code refused: %s\n", code.refusal.c_str());
    }
    // The result panel's replay plays the player's runs again (recorded in memory, in every session).
    game::ReplayService& replays = game::ReplayService::of(rt);
    // After the replay service, so the pose goes on once its own scene hooks have run, as the pose
    // buttons would.
    if (shared)
        game::prepareSharedRun(rt, *shared);
    else
        game::RunRandom::setSeed(rt, uint64_t(o.seed));
    if (!loadFirstScene(rt, sceneArgument(o, rt, shared.has_value()))) return 1;

    if (!o.screenshot.empty())
        engine::RenderService::of(rt).screenshotAt(uint64_t(o.screenshotFrame), o.screenshot);
    // A dump owns standard output; otherwise each finished run is reported there.
    game::RunReport report(std::cout);
    game::SensibleDriver driver;
    game::SoakRun soak(stderr);
    game::LoadErrorNotice loadError;
    auto afterFrame = [&](long f) {
        replays.afterFrame();
        loadError.afterFrame(rt);
        if (o.soak >= 0)
            soak.afterFrame(rt);
        else if (o.autodrive && rt.sceneIndex() == 2)
            driver.afterFrame(rt);
        if (!o.dumpRequested) report.afterFrame(rt.scene());
        if (o.dumpRequested && o.dumpAt == f) printDump(rt, o);
    };

    if (o.headless) {
        long frames = o.soak >= 0 ? long(o.soak / kHeadlessFrameTime + 0.5f) : o.frames;
        if (frames < 0)
            frames = rt.inputScript() ? long(rt.inputScript()->lastFrame()) + 60 : kDefaultHeadlessFrames;
        for (long f = 0; f < frames && !rt.quitRequested(); ++f) {
            if (replays.active())
                replays.tick(kHeadlessFrameTime);
            else
                rt.frame(kHeadlessFrameTime);
            afterFrame(f);
        }
    } else {
        engine::Window window(rt);
        if (!window.isOpen()) return 1;
        for (long f = 0; window.pollEvents() && (o.frames < 0 || f < o.frames); ++f) {
            const float dt = window.tick();
            if (replays.active())
                replays.tick(dt);
            else
                rt.frame(dt);
            afterFrame(f);
        }
    }
    if (o.dumpRequested) printDump(rt, o);
    if (!o.recordInput.empty()) {
        std::ofstream out(o.recordInput);
        out << driver.script();
        if (!out) {
            std::fprintf(stderr, "ragride: cannot write %s\n", o.recordInput.c_str());
            return 1;
        }
    }
    if (!o.record.empty()) {
        std::optional<game::Recording> run = replays.latestRun();
        if (!run) {
            std::fprintf(stderr, "ragride: nothing recorded: the match scene never started\n");
            return 1;
        }
        if (std::string err = game::saveRecording(*run, o.record); !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            return 1;
        }
    }
    // A scene switch that failed: headless runs report it; a window run reached the menu instead.
    if (!rt.sceneError().empty() && (o.headless || rt.sceneIndex() != engine::Runtime::kMenuScene)) return 1;
    return 0;
}

int playtest(const Options& o) {
    game::Lineup lineup = game::shippedLineup();
    if (o.level >= 0) lineup.levels = {o.level};
    std::vector<int> vehicles;
    for (int v = 0; v < lineup.vehicles; ++v) vehicles.push_back(v);
    if (o.vehicle >= 0) vehicles = {o.vehicle};
    std::vector<game::RunStats> runs;
    for (int level : lineup.levels)
        for (int vehicle : vehicles) {
            std::fprintf(stderr, "playtest: level %d, vehicle %d\n", level, vehicle);
            try {
                runs.push_back(o.input.empty() ? game::playtest(level, vehicle)
                                               : game::playScript(level, vehicle, o.input));
            } catch (const engine::LoadError& e) {
                std::fprintf(stderr, "ragride: %s\n", e.what());
                return 2;
            }
        }
    std::cout << game::playtestTable(runs);
    return 0;
}

} // namespace app
