/*
 * Plays a recording back frame by frame and compares the world with the recorded checks. start()
 * restores settings, clock, scene, pose and seed; each step() then feeds the writes due, runs one
 * frame with its recorded length and compares a check if one falls there. The first difference is
 * kept in mismatch_, which also makes done() true. replayHeadless() runs the whole sequence in a
 * runtime of its own.
 */
#include "game/replay/RunReplayer.h"

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/replay/ContentHash.h"
#include "game/replay/PlannedRun.h"
#include "game/replay/RunRandom.h"
#include "game/replay/RunSettings.h"

namespace game {

// A refusal returns before `warning` is touched, so it has a meaning only when the result is "".
std::string replayRefusal(const Recording& r, const std::string& contentDir, std::string* warning) {
    const std::string here = contentHash(contentDir);
    if (r.contentHash != here)
        return "recorded with other content (content hash " + r.contentHash + ", this game has " + here + ")";
    if (warning) *warning = r.build == buildId() ? "" : "recorded by build " + r.build + ", this is " + buildId();
    return "";
}

void applyWrite(engine::Input& input, const engine::InputWrite& w) {
    using K = engine::InputWrite::Kind;
    switch (w.kind) {
    case K::Hold:
        input.setHeld(w.source, w.name, w.down);
        break;
    case K::Key:
        input.setKey(w.name, w.down);
        break;
    case K::TouchDown:
        input.touchDown(w.id, w.position);
        break;
    case K::TouchMove:
        input.touchMove(w.id, w.position);
        break;
    case K::TouchUp:
        input.touchUp(w.id);
        break;
    case K::Click:
        input.requestClick(w.name);
        break;
    case K::Clear:
        input.clear();
        break;
    }
}

RunReplayer::RunReplayer(engine::Runtime& rt, Recording recording) : rt_(rt), rec_(std::move(recording)) {}

// Settings and clock go in before the load, so that the scene's set-up code already meets the
// recorded values.
bool RunReplayer::start() {
    applyRunSettings(rt_.prefs(), rec_.settings);
    engine::Time& t = rt_.time();
    t.time = rec_.clock.time;
    t.unscaledTime = rec_.clock.unscaledTime;
    t.timeScale = rec_.clock.timeScale;
    t.fixedDeltaTime = rec_.clock.fixedDeltaTime;
    // The flag lets the clear pass the input gate of a replay service; without it, keys held by
    // the player could reach into the run.
    applying_ = true;
    rt_.input().clear();
    applying_ = false;
    if (!rt_.loadSceneNow(rec_.scene)) {
        mismatch_ = "scene " + std::to_string(rec_.scene) + " did not load";
        mismatchFrame_ = 0;
        return false;
    }
    // A negative pose means that none was put on after the load, so the scene is left as it is.
    if (rec_.pose >= 0 && !applyPose(rt_.scene(), rec_.pose)) {
        mismatch_ = "the vehicle has no pose " + std::to_string(rec_.pose);
        mismatchFrame_ = 0;
        return false;
    }
    // After the load: the sequence restarts for the new scene, as it did when the run was recorded.
    RunRandom::setSeed(rt_, rec_.seed);
    return true;
}

bool RunReplayer::step() {
    if (done()) return false;
    // Writes are taken in stored order up to this frame's index, so those of frame 0 arrive before
    // the first frame runs.
    applying_ = true;
    while (write_ < rec_.writes.size() && rec_.writes[write_].frame <= next_) applyWrite(rt_.input(), rec_.writes[write_++].write);
    applying_ = false;
    rt_.frame(rec_.frameTime(next_));
    ++next_;
    while (check_ < rec_.checks.size() && rec_.checks[check_].frame < next_) ++check_; // skipped ones
    // next_ is now the number of frames run, which is how the recorder numbers its checks: check
    // 60 is compared right after frame index 59.
    if (check_ < rec_.checks.size() && rec_.checks[check_].frame == next_) {
        const WorldCheck& want = rec_.checks[check_++];
        // Without comparing, the check is still used up but not counted in checked_.
        if (comparing) {
            const std::string diff = WorldCheck::of(rt_.scene(), next_).differences(want);
            if (!diff.empty()) {
                mismatch_ = diff;
                mismatchFrame_ = next_;
                return false;
            }
            ++checked_;
        }
    }
    return !done();
}

ReplayResult replayHeadless(const Recording& r, const std::string& contentDir) {
    engine::RuntimeConfig config;
    config.contentDir = contentDir;
    config.sound = false;
    engine::Runtime rt(config);
    ReplayResult out;
    if (std::string why = replayRefusal(r, rt.config().contentDir); !why.empty()) {
        out.message = why;
        return out;
    }
    RunReplayer replayer(rt, r);
    // A failed start() runs no frames and is reported like a difference, as "frame 0: " and the
    // reason.
    if (replayer.start())
        while (replayer.step()) {
        }
    out.frames = replayer.frame();
    out.checks = replayer.checksPassed();
    out.firstDifferentFrame = replayer.mismatchFrame();
    out.matched = replayer.mismatch().empty();
    out.message = out.matched ? "" : "frame " + std::to_string(replayer.mismatchFrame()) + ": " + replayer.mismatch();
    return out;
}

} // namespace game
