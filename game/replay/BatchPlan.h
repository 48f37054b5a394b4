#pragma once
#include <string>
#include <vector>

#include "game/replay/PlannedRun.h"

namespace game {

// A batch plan: one line per group of runs, each key taking a comma list, the group being every
// combination. See docs/batch-runs.md.
//   run level=0,1,2 vehicle=0,1 pose=0,1,2 player=sensible frames=3600 seed=1 figures=0
// "level=menu" stands for every level the main menu starts.
struct BatchPlan {
    std::vector<PlannedRun> runs;
    std::vector<std::string> errors; // "plan.txt:4: ..." for each line left out
};

// `menuLevels` fills "level=menu"; `baseDir` resolves relative input files.
BatchPlan parseBatchPlan(const std::string& text, const std::string& fileName, const std::vector<int>& menuLevels,
                         const std::string& baseDir = "");

} // namespace game
