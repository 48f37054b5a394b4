#pragma once
#include <ostream>
#include <vector>

#include "game/replay/PlannedRun.h"

namespace game {

// Plays the runs on `jobs` threads (0: one per core), each in a runtime of its own; the outcomes
// come back in plan order.
std::vector<RunOutcome> playBatch(const std::vector<PlannedRun>& runs, int jobs = 0,
                                  const std::string& contentDir = "");

// One header line, then one row per run.
void writeBatchCsv(std::ostream& out, const std::vector<RunOutcome>& outcomes);

} // namespace game
