/*
 * Turns the text of a batch plan into a flat list of runs. Each line is stripped of its comment,
 * its key=value words fill lists of values, and every combination of those values becomes one run.
 * A line with an error adds a message with file name and line number but no runs, while the other
 * lines are still read. The caller gets both runs and errors in the returned plan.
 */
#include "game/replay/BatchPlan.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace game {

namespace {

// An empty item, trailing characters or a negative number fail the whole list: "1,2" passes, while
// "1,,2", "4x" and "-1" do not. After a failure out may still hold the earlier numbers.
bool wholeNumbers(const std::string& list, std::vector<long>& out) {
    std::stringstream s(list);
    std::string item;
    while (std::getline(s, item, ',')) {
        char* end = nullptr;
        const long n = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || n < 0) return false;
        out.push_back(n);
    }
    return !out.empty();
}

std::vector<std::string> items(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream s(list);
    std::string item;
    while (std::getline(s, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

} // namespace

BatchPlan parseBatchPlan(const std::string& text, const std::string& fileName, const std::vector<int>& menuLevels,
                         const std::string& baseDir) {
    BatchPlan plan;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so messages and runs carry the line's true place
        // in the text.
        ++lineNo;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        const std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        if (first != "run") {
            plan.errors.push_back(where + "a line starts with \"run\", got \"" + first + "\"");
            continue;
        }
        // Each key starts with one value, so a bare "run" still gives one run: 3600 frames and 0
        // for the rest.
        std::map<std::string, std::vector<long>> numbers = {{"level", {0}}, {"vehicle", {0}}, {"pose", {0}},
                                                            {"seed", {0}},  {"figures", {0}}, {"frames", {3600}}};
        std::vector<std::string> players = {""};
        std::string error;
        std::string word;
        while (words >> word && error.empty()) {
            const size_t eq = word.find('=');
            const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
            if (eq == std::string::npos || value.empty()) {
                error = "expected key=value, got \"" + word + "\"";
            } else if (key == "player") {
                players.clear();
                // items drops empty entries, so p[0] below is there to read. With baseDir "plans",
                // "a.txt" becomes "plans/a.txt"; a path starting with / stays as it is.
                for (const std::string& p : items(value))
                    players.push_back(p == "sensible" ? "" : (p[0] == '/' || baseDir.empty() ? p : baseDir + "/" + p));
            } else if (key == "level" && value == "menu") {
                numbers[key].assign(menuLevels.begin(), menuLevels.end());
            } else if (numbers.count(key)) {
                std::vector<long> list;
                if (!wholeNumbers(value, list))
                    error = key + " takes whole numbers separated by commas, got \"" + value + "\"";
                else
                    numbers[key] = list;
            } else {
                error = "unknown key \"" + key + "\" (level, vehicle, pose, seed, figures, frames, player)";
            }
        }
        if (!error.empty()) {
            plan.errors.push_back(where + error);
            continue;
        }
        // Two levels and three seeds give six runs, level changing slowest and player fastest.
        for (long level : numbers["level"])
            for (long vehicle : numbers["vehicle"])
                for (long pose : numbers["pose"])
                    for (long seed : numbers["seed"])
                        for (long figures : numbers["figures"])
                            for (long frames : numbers["frames"])
                                for (const std::string& player : players) {
                                    PlannedRun r;
                                    // Filled by position: figures comes before seed here, unlike
                                    // the loop order.
                                    r.setup = {int(level), int(vehicle), int(pose), int(figures), uint64_t(seed)};
                                    r.inputFile = player;
                                    r.frames = frames;
                                    r.line = lineNo;
                                    plan.runs.push_back(r);
                                }
    }
    return plan;
}

} // namespace game
