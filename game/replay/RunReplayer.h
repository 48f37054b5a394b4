#pragma once
#include <string>

#include "engine/runtime/Engine.h"
#include "game/replay/Recording.h"

namespace game {

// Why a recording cannot be replayed in this program: "" when it can. Other content is refused (the
// run would not be the same); another build is only worth a warning, returned in `warning`.
std::string replayRefusal(const Recording& r, const std::string& contentDir, std::string* warning = nullptr);

// Plays a recording back in a runtime: the recorded settings and seed, the scene loaded fresh, each
// frame's recorded input and frame time, and every world check compared as its frame passes.
class RunReplayer {
  public:
    RunReplayer(engine::Runtime& runtime, Recording recording);

    // Sets up and loads the scene; false (with the reason in mismatch()) when the scene fails to load.
    bool start();
    // Runs the next frame of the run; false once the run is over or a check has failed.
    bool step();
    long frame() const { return next_; } // frames run so far
    bool done() const { return next_ >= rec_.frames || !mismatch_.empty(); }
    // "" while every check met its recording; else the first frame that differs and what differed.
    const std::string& mismatch() const { return mismatch_; }
    long mismatchFrame() const { return mismatchFrame_; }
    int checksPassed() const { return checked_; }
    const Recording& recording() const { return rec_; }
    // True only while it writes the recorded input (not while the frame then runs).
    bool applying() const { return applying_; }

    // While false, step() runs the frames but does not compare (a viewer seeking with other input).
    bool comparing = true;

  private:
    engine::Runtime& rt_;
    Recording rec_;
    long next_ = 0;
    size_t write_ = 0, check_ = 0;
    int checked_ = 0;
    std::string mismatch_;
    long mismatchFrame_ = -1;
    bool applying_ = false;
};

struct ReplayResult {
    bool matched = false;
    long frames = 0;
    int checks = 0;
    long firstDifferentFrame = -1;
    std::string message; // what differed, or why it was refused
};
// A headless replay in a fresh runtime (settings in memory, no sound).
ReplayResult replayHeadless(const Recording& r, const std::string& contentDir = "");

// Applies one recorded write to the input.
void applyWrite(engine::Input& input, const engine::InputWrite& w);

} // namespace game
