/*
 * Plays one planned run from a fresh runtime to its outcome. The settings, the input script and
 * the seed go in first, then the match scene loads, then the pose is put on, and after that frames
 * are stepped until shortly after the finish or the cut-off. An optional recorder is made before
 * the scene loads and is told of the pose and of each frame.
 */
#include "game/replay/PlannedRun.h"

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "game/core/IGameManager.h"
#include "game/core/PlayerPose.h"
#include "game/host/DesktopHost.h"
#include "game/playtest/SensibleDriver.h"
#include "game/replay/RunRandom.h"
#include "game/replay/RunRecorder.h"

namespace game {

namespace {
constexpr int kMatchScene = 2;
constexpr float kFrameTime = 1.0f / 60.0f;
// In frames: 60 steps of kFrameTime make one second.
constexpr long kAfterFinish = 60;
} // namespace

void storeSetup(engine::Prefs& prefs, const RunSetup& s) {
    prefs.setInt("curLevel", s.level);
    prefs.setInt("curPlayer", s.vehicle);
    prefs.setInt("curPose", s.pose);
    prefs.setInt("openStick", s.figures);
}

bool applyPose(engine::Scene& scene, int pose) {
    PlayerPose* poses = scene.find<PlayerPose>();
    if (!poses || pose < 0 || pose >= int(poses->_pose.size())) return false;
    poses->ShowPose(pose);
    return true;
}

RunOutcome playRun(const PlannedRun& run, bool record, const std::string& contentDir) {
    const auto began = std::chrono::steady_clock::now();
    RunOutcome out;
    // The early returns below carry the plan entry and an error, with finished still false and the
    // figures at zero.
    out.run = run;
    engine::RuntimeConfig config;
    config.contentDir = contentDir;
    config.sound = false;
    engine::Runtime rt(config);
    rt.setHost(DesktopHost::fromContent(rt));
    storeSetup(rt.prefs(), run.setup);
    if (!run.inputFile.empty()) {
        try {
            rt.setInputScript(std::make_unique<engine::InputScript>(engine::InputScript::load(run.inputFile)));
        } catch (const engine::LoadError& e) {
            out.error = e.what();
            return out;
        }
    }
    RunRandom::setSeed(rt, run.setup.seed);
    std::unique_ptr<RunRecorder> recorder;
    if (record) recorder = std::make_unique<RunRecorder>(rt);
    if (!rt.loadSceneNow(kMatchScene)) {
        out.error = "the match scene did not load";
        return out;
    }
    if (run.setup.pose != 0) {
        if (!applyPose(rt.scene(), run.setup.pose)) {
            out.error = "vehicle " + std::to_string(run.setup.vehicle) + " has no pose " + std::to_string(run.setup.pose);
            return out;
        }
        if (recorder) recorder->notePose(run.setup.pose);
    }
    SensibleDriver driver;
    long finishedAt = -1;
    for (long f = 0; f < run.frames && !rt.quitRequested(); ++f) {
        rt.frame(kFrameTime);
        if (recorder) recorder->afterFrame();
        // The driver steps in only without an input script, and only while the match scene is up.
        if (run.inputFile.empty() && rt.sceneIndex() == kMatchScene) driver.afterFrame(rt);
        auto* m = rt.scene().find<IGameManager>();
        if (!m) continue;
        // Stops counting with the finishing frame: a finish at f = 599 gives 600 frames, while the
        // loop can go on to f = 659.
        if (!out.finished) out.frames = f + 1;
        if (m->finish && !out.finished) {
            out.finished = true;
            finishedAt = f;
        }
        // Copied each frame up to and including the finishing one, so a run that is cut off keeps
        // its latest figures and frames after the finish change nothing.
        if (!m->finish || finishedAt == f) {
            out.impacts = m->scoreUdary;
            out.fractures = m->scorePerelomy;
            out.severed = m->scoreBodyParts;
            out.severedPoints = m->scorePart;
            out.flightPoints = m->scoreInFly;
            out.flyTime = m->flyTime;
            out.score = m->curentScore;
        }
        if (finishedAt >= 0 && f - finishedAt >= kAfterFinish) break;
    }
    if (recorder) out.recording = recorder->finish();
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return out;
}

} // namespace game
