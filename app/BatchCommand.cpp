/*
 * Turns a plan file into runs, plays them on several threads and writes the outcomes as CSV to
 * standard output or to a named file. Messages and the timing line go to standard error, so CSV
 * piped from standard output stays free of them.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Program.h"
#include "game/playtest/SensibleDriver.h"
#include "game/replay/BatchPlan.h"
#include "game/replay/BatchRunner.h"

namespace app {

int batch(const Options& o) {
    std::ifstream in(o.batch);
    if (!in) {
        std::fprintf(stderr, "ragride: cannot read the batch plan %s\n", o.batch.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    // For plans/a.txt the base is "plans"; for a bare a.txt it is empty.
    const std::string base = std::filesystem::path(o.batch).parent_path().string();
    game::BatchPlan plan = game::parseBatchPlan(text.str(), o.batch, game::shippedLineup().levels, base);
    // A bad line costs only its own runs.
    for (const std::string& e : plan.errors) std::fprintf(stderr, "ragride: %s (line skipped)\n", e.c_str());
    const auto began = std::chrono::steady_clock::now();
    std::vector<game::RunOutcome> outcomes = game::playBatch(plan.runs, o.jobs);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (o.csv.empty()) {
        game::writeBatchCsv(std::cout, outcomes);
    } else {
        std::ofstream out(o.csv);
        game::writeBatchCsv(out, outcomes);
        // The flush pushes out buffered rows, so a file that did not open or a full disk shows
        // before the status is returned.
        if (!out.flush()) {
            std::fprintf(stderr, "ragride: cannot write %s\n", o.csv.c_str());
            return 1;
        }
    }
    double summed = 0;
    for (const game::RunOutcome& r : outcomes) summed += r.wallSeconds;
    std::fprintf(stderr, "batch: %zu runs in %.2f s of wall time (%.2f s of run time summed)\n", outcomes.size(),
                 wall, summed);
    // The good lines have been played by now; status 1 still tells a script that some were
    // skipped.
    return plan.errors.empty() ? 0 : 1;
}

} // namespace app
