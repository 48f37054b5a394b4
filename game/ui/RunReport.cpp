/*
 * Writes a plain-text summary of a finished run to a stream. afterFrame() polls the scene, and on
 * the first frame where the manager has finished outside the main menu it passes the manager's
 * tallies and the stored total to describe(), then adds the crash timeline if the scene has one.
 */
#include "game/ui/RunReport.h"

#include <iomanip>
#include <sstream>

#include "engine/prefs/Prefs.h"
#include "game/core/IGameManager.h"
#include "game/replay/TimelineText.h"

namespace game {

void RunReport::afterFrame(engine::Scene& scene) {
    IGameManager* manager = scene.find<IGameManager>();
    // finish stays true on later frames, so reported_ is what stops a second report; a different
    // manager object is reported anew.
    if (!manager || manager->isMainMenu || !manager->finish || reported_.get() == manager) return;
    reported_ = manager;
    const engine::Prefs& prefs = scene.prefs();
    out_ << describe(*manager, prefs.getInt("totalScore"), prefs.saved("totalScore"), prefs.hasPendingWrites());
    // The crash timeline, when the scene keeps one.
    if (const CrashTimeline* timeline = CrashTimeline::of(scene)) out_ << describeTimeline(*timeline, timeline->frame());
    out_ << std::flush;
}

std::string RunReport::describe(const IGameManager& m, int newTotal, bool saved, bool waiting) {
    std::ostringstream s;
    auto row = [&s](const char* label, int points, const std::string& detail) {
        s << "  " << std::left << std::setw(15) << label << std::right << std::setw(8) << points;
        if (!detail.empty()) s << "   " << detail;
        s << "\n";
    };
    std::ostringstream flight;
    flight << std::fixed << std::setprecision(1) << m.flyTime << " s in the air";
    // Level and vehicle are counted from 0 in the manager and from 1 in the text, so curLevel 0
    // prints as level 1.
    s << "Run finished: level " << m.curLevel + 1 << ", vehicle " << m.curTransport + 1 << "\n";
    row("impacts", m.scoreUdary, "");
    row("fractures", m.scorePerelomy, "");
    row("severed parts", m.scorePart, std::to_string(m.scoreBodyParts) + " parts");
    row("flight", m.scoreInFly, flight.str());
    row("run score", m.curentScore, "");
    row("new total", newTotal, saved ? "saved" : waiting ? "not saved yet: the store is locked, retrying" : "NOT SAVED (see the log)");
    return s.str();
}

} // namespace game
