/*
 * Formats a crash timeline as plain text: a line for each score kind that occurred, then a row of
 * bars scaled to its own highest slice.
 */
#include "game/replay/TimelineText.h"

#include <algorithm>
#include <cstdio>

namespace game {

std::string sparkline(const std::vector<int>& values) {
    static const char* const kBars[] = {"\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"};
    const int top = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    std::string out;
    for (int v : values) {
        if (v <= 0 || top <= 0) {
            out += " ";
            continue;
        }
        // Spreads 1 to top over the eight bars, with top on the last: for top 10, a 1 gives 7 / 10
        // = 0, a 5 gives 39 / 10 = 3 and a 10 gives 79 / 10 = 7.
        out += kBars[std::min(7, (v * 8 - 1) / top)];
    }
    return out;
}

std::string describeTimeline(const CrashTimeline& t, long frames, int buckets) {
    std::string s = "  by kind:\n";
    const auto tally = t.byKind();
    char line[128];
    for (int k = 0; k < kScoreKinds; ++k) {
        if (tally[size_t(k)].count == 0) continue;
        std::snprintf(line, sizeof line, "    %-14s %4d x %6d points\n", scoreKindName(ScoreKind(k)),
                      tally[size_t(k)].count, tally[size_t(k)].points);
        s += line;
    }
    // Frames are converted at 60 to the second.
    std::snprintf(line, sizeof line, "  points over %.1f s: |", double(frames) / 60.0);
    s += line + sparkline(t.pointsOverTime(buckets, frames)) + "|\n";
    return s;
}

} // namespace game
