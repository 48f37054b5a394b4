#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool demo = false;
    bool help = false;
    bool autodrive = false; // the sensible driver holds the gas and turns the vehicle when stuck
    bool playtest = false; // drive every menu level with every vehicle and print the table
    std::string scene; // index or file; empty = scene 0
    int level = -1;    // stored as "curLevel" before the first scene
    int vehicle = -1;  // stored as "curPlayer"
    long frames = -1;  // headless: frames to run (-1: until the input script ends or quit)
    std::string input; // scripted input file
    std::string recordInput; // with autodrive: where the driver's presses are written as a script
    std::string saveDir;
    std::string lang;
    std::string screenshot;
    long screenshotFrame = -1;
    std::vector<std::string> dump; // component types; "all" or empty list with dumpAll
    bool dumpRequested = false;
    long dumpAt = -1;
    std::string record;  // write the match run to this file
    std::string replay;  // re-run a recording and compare its world checks
    long seed = 0;       // of the run's one random generator
    std::string batch;   // a plan of runs to play side by side (headless)
    int jobs = 0;        // batch threads; 0: every core
    std::string csv;     // batch results; empty: standard output
    std::string code;    // a share code: level, vehicle, pose, figures and seed
    long soak = -1;      // headless: seconds of game time of match runs, each restarted at its finish
};

// Returns an error message for bad arguments.
std::optional<std::string> parseOptions(int argc, char** argv, Options& out);
const char* usage();

} // namespace app
