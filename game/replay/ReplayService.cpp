/*
 * Keeps a recording of the latest match run and plays it back inside the same runtime. The scene
 * hook starts a recorder when the match scene loads outside a replay; request() closes that
 * recording into last_ and sets pending_, and afterFrame() turns this into a RunReplayer. From
 * then on tick() works out how many frames are due and step() runs them, ending the replay when
 * the run is over or a check differs. Meanwhile the input gate turns live input into bar commands.
 */
#include "game/replay/ReplayService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/replay/RunRecorder.h"
#include "game/replay/RunReplayer.h"

namespace game {

namespace {
constexpr int kMatchScene = 2;
constexpr int kMostFramesPerTick = 8;
const char* const kSpeedNames[] = {"1/4x", "1/2x", "1x", "2x", "4x"};

// Shown or not: the bar starts hidden.
engine::Object* replayBar(engine::Scene& scene) {
    engine::Object* canvas = scene.findObject("Canvas");
    return canvas ? canvas->findChild("ReplayBar") : nullptr;
}
} // namespace

ReplayService& ReplayService::of(engine::Runtime& runtime) {
    if (auto* s = runtime.service<ReplayService>()) return *s;
    return runtime.setService(std::make_unique<ReplayService>(runtime));
}

ReplayService::ReplayService(engine::Runtime& rt) : rt_(rt) {
    // Each match the player starts is recorded afresh; the replay's own reload is not a new run.
    rt_.sceneLoaded.push_back([this](engine::Scene&) {
        if (replayer_ || applying_) return;
        // The old recorder has to go before the new one is made: its destructor clears the input
        // journal, which would otherwise wipe the one the new recorder had just set.
        keepLive();
        if (rt_.sceneIndex() == kMatchScene) live_ = std::make_unique<RunRecorder>(rt_, kMatchScene, false);
    });
    // The match scene may already be loaded when the service is made, and the hook above would
    // miss that run.
    if (rt_.sceneIndex() == kMatchScene) live_ = std::make_unique<RunRecorder>(rt_, kMatchScene, false);
    rt_.input().gate = [this](const engine::InputWrite& w) { return gate(w); };
}

ReplayService::~ReplayService() {
    // The gate captures this, so it must not outlive the service.
    rt_.input().gate = nullptr;
    replayer_.reset();
    live_.reset();
}

void ReplayService::keepLive() {
    if (!live_) return;
    // This recorder has no scene hook of its own, so it learns of the load here and closes the run
    // at the runtime's frame count.
    live_->onSceneLoaded();
    if (live_->started()) last_ = live_->finish();
    live_.reset();
}

void ReplayService::notePose(int pose) {
    if (live_) live_->notePose(pose);
}

void ReplayService::afterFrame() {
    if (live_) live_->afterFrame();
    if (pending_ && !replayer_) {
        const long from = *pending_;
        pending_.reset();
        start(from);
    }
}

// Only marks the replay as due, since start() reloads the scene and has to wait for the current
// frame to end. finish() closes the live recording, so later frames are not part of it.
bool ReplayService::request(long frame) {
    if (live_ && live_->started()) last_ = live_->finish();
    if (!last_) {
        engine::logWarn("replay: no run has been recorded in this session");
        return false;
    }
    pending_ = std::max(0L, frame);
    return true;
}

// Needs last_ to hold a run; request() sets pending_ only when it does.
void ReplayService::start(long from) {
    live_.reset(); // the run is over; its recording is last_
    replayer_ = std::make_unique<RunReplayer>(rt_, *last_);
    // Opens the gate for input writes made while the scene is set up.
    applying_ = true;
    const bool loaded = replayer_->start();
    applying_ = false;
    if (!loaded) {
        engine::logError("replay: ", replayer_->mismatch());
        replayer_.reset();
        return;
    }
    // Up to the chosen frame at once, without drawing.
    while (replayer_ && replayer_->frame() < from && step(false)) {
    }
    paused_ = false;
    clock_ = 0;
    showBar();
}

std::optional<Recording> ReplayService::latestRun() {
    if (live_ && live_->started()) return live_->finish();
    return last_;
}

long ReplayService::frame() const { return replayer_ ? replayer_->frame() : 0; }

// Runs one recorded frame, with the draw hook taken off for the call when it is not to be drawn.
// After a false return replayer_ is null, which is why the loops around it test the pointer again.
bool ReplayService::step(bool draw) {
    auto hook = rt_.drawHook;
    if (!draw) rt_.drawHook = nullptr;
    const bool more = replayer_->step();
    if (!draw) rt_.drawHook = hook;
    if (!replayer_->mismatch().empty())
        engine::logError("replay: differs at frame ", replayer_->mismatchFrame(), ": ", replayer_->mismatch());
    if (!more) stop();
    return more;
}

void ReplayService::tick(float realSeconds) {
    if (!replayer_) return;
    int due = 0;
    if (stepRequested_) {
        due = 1;
        stepRequested_ = false;
    } else if (!paused_) {
        // At 1/4x a tick of 1/60 s adds 1/240 s, so a recorded frame of 1/60 s falls due about
        // every fourth tick; at 4x about four fall due in one.
        clock_ += realSeconds * kSpeeds[speed_];
        const float frameTime = replayer_->recording().frameTime(replayer_->frame());
        while (clock_ >= frameTime && due < kMostFramesPerTick) {
            clock_ -= frameTime;
            ++due;
        }
        if (due == kMostFramesPerTick) clock_ = 0; // a slow machine plays slower, never piles up
    }
    // Only the last due frame is drawn, and the loop ends early if step() has stopped the replay.
    for (int i = 0; i < due && replayer_; ++i) step(i == due - 1);
    if (due == 0 && rt_.drawHook) rt_.drawHook(rt_.scene()); // paused: the bar still shows changes
    if (replayer_) showBar();
}

void ReplayService::finishNow() {
    while (replayer_ && step(false)) {
    }
}

void ReplayService::stop() {
    replayer_.reset();
    if (engine::Object* bar = replayBar(rt_.scene())) bar->setActive(false);
}

// Out of range indexes stick at the ends: "Slower" at 1/4x asks for -1 and stays at 0.
void ReplayService::setSpeed(int index) { speed_ = std::clamp(index, 0, int(std::size(kSpeeds)) - 1); }

void ReplayService::showBar() {
    engine::Object* bar = replayBar(rt_.scene());
    if (!bar) return;
    if (!bar->activeSelf()) bar->setActive(true);
    // Times are frame counts at 60 to the second, rounded down: frame 150 of 600 shows 2 / 10 s.
    if (engine::Object* state = bar->findChild("State"))
        if (auto* text = state->get<engine::Text>())
            text->setText(std::string(paused_ ? "II  " : "\u25b6  ") + kSpeedNames[speed_] + "   " +
                          std::to_string(replayer_->frame() / 60) + " / " +
                          std::to_string(replayer_->recording().frames / 60) + " s");
}

void ReplayService::control(const std::string& name) {
    if (name == "Slower") setSpeed(speed_ - 1);
    if (name == "Faster") setSpeed(speed_ + 1);
    for (int i = 0; i < int(std::size(kSpeeds)); ++i)
        if (name == std::string("Speed") + std::to_string(i)) setSpeed(i);
    if (name == "Pause") paused_ = !paused_;
    if (name == "Step") {
        // Pausing too keeps the replay still after the single frame that tick() runs for the
        // request.
        paused_ = true;
        stepRequested_ = true;
    }
    if (name == "Back") finishNow();
}

bool ReplayService::gate(const engine::InputWrite& w) {
    // The replayer's own writes pass through this gate as well, so they must be let in while it is
    // applying them.
    if (!replayer_ || applying_ || replayer_->applying()) return true;
    using K = engine::InputWrite::Kind;
    // The live input only works the bar.
    if (w.kind == K::Key && w.down) {
        if (w.name == "Space") control("Pause");
        if (w.name == "Right" || w.name == "Period") control("Step");
        if (w.name == "Up" || w.name == "Equals") control("Faster");
        if (w.name == "Down" || w.name == "Minus") control("Slower");
        if (w.name == "Escape") control("Back");
    } else if (w.kind == K::TouchDown) {
        engine::Object* bar = replayBar(rt_.scene());
        if (engine::Object* hit = rt_.scene().system<engine::UiSystem>().handlerObjectAt(w.position))
            if (bar && hit->parent() == bar) control(hit->name());
    } else if (w.kind == K::Click) {
        // The click name is a path, and its last part is the command: "Canvas/ReplayBar/Pause"
        // gives "Pause".
        if (w.name.find("ReplayBar/") != std::string::npos) control(w.name.substr(w.name.rfind('/') + 1));
    }
    return false;
}

} // namespace game
