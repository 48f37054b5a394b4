#pragma once
#include <string>

#include "game/replay/CrashTimeline.h"

namespace game {

// The timeline in words for the result report: points and counts by kind, then a bar line of the
// points over the run, `buckets` wide, from the first frame to `frames`.
std::string describeTimeline(const CrashTimeline& timeline, long frames, int buckets = 24);
// Bars from the lowest to the highest of `values`, one block character each.
std::string sparkline(const std::vector<int>& values);

} // namespace game
