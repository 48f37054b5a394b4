#pragma once
#include <optional>
#include <string>

#include "game/replay/Recording.h"

namespace game {

// Where a run starts: what the menus would have stored before the match scene loads.
struct RunSetup {
    int level = 0;
    int vehicle = 0;
    int pose = 0;
    int figures = 0; // highest unlocked figure button ("openStick")
    uint64_t seed = 0;
};

// One run of a batch: a set-up and who plays it (an input script, else the sensible player).
struct PlannedRun {
    RunSetup setup;
    std::string inputFile; // empty: the sensible player
    long frames = 3600;    // cut-off
    int line = 0;          // of the plan
};

struct RunOutcome {
    PlannedRun run;
    bool finished = false;
    long frames = 0; // until the finish or the cut-off
    int impacts = 0, fractures = 0, severed = 0, severedPoints = 0, flightPoints = 0, score = 0;
    float flyTime = 0;
    double wallSeconds = 0;
    std::string error; // set when the run could not be played
    std::optional<Recording> recording;
};

// Plays one run headless in a runtime of its own (settings in memory, no sound), so that runs on
// different threads share nothing. The run stops a second after the finish, or at the cut-off.
RunOutcome playRun(const PlannedRun& run, bool record = false, const std::string& contentDir = "");

// Writes the set-up's stored keys, as the menus would.
void storeSetup(engine::Prefs& prefs, const RunSetup& setup);
// The match scene's vehicle starts in pose 0 whatever is stored; this puts the rider in `pose`, as the
// pre-run pose buttons would. False when the vehicle has no such pose (it keeps its own).
bool applyPose(engine::Scene& scene, int pose);

} // namespace game
