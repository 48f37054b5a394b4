/*
 * Plays a list of planned runs on several threads and turns the outcomes into a CSV table. The
 * workers share one atomic counter, take run indexes from it until the list is used up, and write
 * each outcome into the slot of its run. The calling thread works too, and joins the others before
 * it returns.
 */
#include "game/replay/BatchRunner.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "game/GameTypes.h"

namespace game {

std::vector<RunOutcome> playBatch(const std::vector<PlannedRun>& runs, int jobs, const std::string& contentDir) {
    // The type registry is filled here, on this thread; the runs only read it.
    registerGameTypes();
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is kept.
    if (jobs <= 0) jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than runs: 8 jobs for 3 runs become 3, and an empty plan leaves 1.
    jobs = std::min<int>(jobs, int(std::max<size_t>(1, runs.size())));
    std::vector<RunOutcome> out(runs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // next++ hands out each index once, so no two threads write the same slot and out needs no
        // lock.
        for (size_t i = next++; i < runs.size(); i = next++) out[i] = playRun(runs[i], false, contentDir);
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return out;
}

namespace {
// Quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    // An inner quote is doubled: a"b becomes "a""b".
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}
} // namespace

void writeBatchCsv(std::ostream& out, const std::vector<RunOutcome>& outcomes) {
    out << "plan_line,level,vehicle,pose,figures,seed,player,finished,frames,impact_points,fracture_points,"
           "severed_parts,severed_points,flight_points,flight_seconds,run_score,wall_seconds,error\n";
    for (const RunOutcome& o : outcomes) {
        const RunSetup& s = o.run.setup;
        char numbers[256];
        std::snprintf(numbers, sizeof numbers, "%s,%ld,%d,%d,%d,%d,%d,%.2f,%d,%.3f", o.finished ? "yes" : "no",
                      o.frames, o.impacts, o.fractures, o.severed, o.severedPoints, o.flightPoints, double(o.flyTime),
                      o.score, o.wallSeconds);
        // The columns must stay in the header's order; numbers holds the ten from finished to
        // wall_seconds.
        out << o.run.line << "," << s.level << "," << s.vehicle << "," << s.pose << "," << s.figures << "," << s.seed
            << "," << csvField(o.run.inputFile.empty() ? "sensible" : o.run.inputFile) << "," << numbers << ","
            << csvField(o.error) << "\n";
    }
}

} // namespace game
