#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

class carController;

// What one run of the match gave: the numbers a level designer tunes against.
struct RunStats {
    int level = 0;
    int vehicle = 0;
    bool finished = false;
    long frames = 0;       // frames until the finish (or the cut-off)
    float topSpeed = 0;    // units per second, the vehicle body's
    int flashes = 0;       // scoring impacts on figure segments (flashes started)
    int impactPoints = 0;  // scoreUdary
    int fracturePoints = 0;
    int severed = 0;
    float flight = 0;      // seconds counted as flight
    int score = 0;         // the run's score as banked (or as it stood at the cut-off)
    int turns = 0;         // times the driver used "Turn"
    int reversals = 0;     // times it backed up for a run-up
    float reached = 0;     // the farthest x the vehicle got to
};

// Plays the match the way a sensible new player does: the gas held from the start; "Turn" tapped
// when the vehicle lies on its back or stands on its end; held up upright for two seconds, it backs up
// for a run-up, and turns if it is held up there again. Drives the screen buttons, so it meets the
// game exactly as a player's thumbs would.
class SensibleDriver {
  public:
    static constexpr float kStuckSeconds = 2.0f;
    static constexpr float kHeadway = 0.5f; // units of progress that count as moving on
    static constexpr float kSamePlace = 12.0f;  // stuck again within this distance: back up
    static constexpr float kReverseSeconds = 1.5f;
    static constexpr float kTiltedDegrees = 75.0f; // beyond this the vehicle is not on its wheels
    static constexpr float kTiltedSeconds = 1.0f;

    // Call after every frame of the match scene.
    void afterFrame(engine::Runtime& rt);
    RunStats stats;
    // What the driver did, as a scripted input that plays the same run from the match's first frame
    // (docs/scripted-input.md): its presses and releases. (Its tap on the placement hint is left out:
    // a scripted press holds the gas whether the hint shows or not.)
    const std::string& script() const { return script_; }

  private:
    void countFlashes(engine::Scene& scene);
    void hold(engine::Runtime& rt, const char* button, bool held);
    std::string script_;
    std::unordered_map<std::string, bool> held_;
    engine::Ref<carController> car_;
    float best_ = -1e9f;
    float stuckFor_ = 0;
    float tiltedFor_ = 0;
    float backedUpAt_ = -1e9f;
    float reverseFor_ = 0;
    bool wasReversing_ = false;
    std::unordered_map<engine::Handle, bool, engine::HandleHash> attack_;
};

// Plays level × vehicle in the match scene for at most `seconds` of game time, headless.
RunStats playtest(int level, int vehicle, float seconds = 60.0f);

// Plays level × vehicle in the match scene headless with a scripted input (docs/scripted-input.md)
// instead of the driver, until the script quits or `seconds` of game time pass; the driver's own
// counts (turns, top speed, flashes, reach) stay 0.
RunStats playScript(int level, int vehicle, const std::string& inputFile, float seconds = 60.0f);

// The level indices the main menu's cards start, and the number of vehicles of the match scene.
struct Lineup {
    std::vector<int> levels;
    int vehicles = 0;
};
Lineup shippedLineup();

// The table of every level × vehicle of the match scene, as Markdown.
std::string playtestTable(const std::vector<RunStats>& runs);

} // namespace game
