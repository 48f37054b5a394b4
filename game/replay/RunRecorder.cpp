#include "game/replay/RunRecorder.h"

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/replay/ContentHash.h"
#include "game/replay/RunRandom.h"
#include "game/replay/RunSettings.h"

namespace game {

RunRecorder::RunRecorder(engine::Runtime& rt, int scene, bool watchScenes) : rt_(rt), scene_(scene) {
    rec_.scene = scene;
    rt_.input().journal = [this](const engine::InputWrite& w) {
        if (!started_ || ended_ || redundant(w)) return;
        // Between frames and at the start of a frame (scripts, host messages) the frame index is the
        // frame the write reaches.
        rec_.writes.push_back({long(rt_.frameIndex()) - offset_, w});
    };
    if (watchScenes) {
        hook_ = rt_.sceneLoaded.size();
        rt_.sceneLoaded.push_back([this](engine::Scene&) { onSceneLoaded(); });
    }
    if (rt_.sceneIndex() == scene_) begin(); // the scene was loaded before the recorder came
}

RunRecorder::~RunRecorder() {
    rt_.input().journal = nullptr;
    if (hook_ < rt_.sceneLoaded.size()) rt_.sceneLoaded[hook_] = [](engine::Scene&) {};
}

bool RunRecorder::redundant(const engine::InputWrite& w) {
    using K = engine::InputWrite::Kind;
    if (w.kind == K::Clear) holds_.clear();
    if (w.kind != K::Hold && w.kind != K::Key) return false;
    const std::string key = (w.kind == K::Key ? "key " : "hold " + std::to_string(int(w.source)) + " ") + w.name;
    auto [it, fresh] = holds_.emplace(key, w.down);
    if (!fresh && it->second == w.down) return true;
    if (fresh && !w.down) return true; // releasing what was never held
    it->second = w.down;
    return false;
}

void RunRecorder::onSceneLoaded() {
    if (ended_) return;
    if (started_) return end(long(rt_.time().frameCount) - offset_);
    if (rt_.sceneIndex() == scene_) begin();
}

void RunRecorder::begin() {
    started_ = true;
    // Loaded before any frame or between frames, the scene's first frame is the next one; loaded at
    // the end of frame F, it is F + 1. The frame count says both.
    offset_ = long(rt_.time().frameCount);
    rec_.build = buildId();
    rec_.seed = RunRandom::of(rt_).seed();
    rec_.settings = readRunSettings(rt_.prefs());
    const engine::Time& t = rt_.time();
    rec_.clock = {t.time, t.unscaledTime, t.timeScale, t.fixedDeltaTime};
    for (const engine::InputWrite& w : rt_.input().heldAsWrites())
        if (!redundant(w)) rec_.writes.push_back({0, w});
}

void RunRecorder::end(long frames) {
    ended_ = true;
    rec_.frames = frames;
    if (last_ && (rec_.checks.empty() || rec_.checks.back().frame != last_->frame)) rec_.checks.push_back(*last_);
}

void RunRecorder::afterFrame() {
    if (!started_ || ended_) return;
    const long done = long(rt_.frameIndex()) - offset_; // frames of the run that have run
    if (done <= 0) return;
    const float dt = rt_.time().unscaledDeltaTime;
    if (rec_.frameTimes.empty() || rec_.frameTimes.back().seconds != dt) rec_.frameTimes.push_back({done - 1, dt});
    rec_.frames = done;
    last_ = WorldCheck::of(rt_.scene(), done, bodies_);
    if (done % Recording::kCheckEvery == 0) rec_.checks.push_back(*last_);
}

Recording RunRecorder::finish() {
    if (started_ && !ended_) end(rec_.frames);
    // Read all content only for a run that is kept, not at every match start.
    if (started_ && rec_.contentHash.empty()) rec_.contentHash = contentHash(rt_.config().contentDir);
    return rec_;
}

} // namespace game
