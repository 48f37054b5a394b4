#include "game/replay/CrashTimeline.h"
#include <algorithm>

#include "engine/core/Scene.h"
#include "game/core/IGameManager.h"

namespace game {

const char* scoreKindName(ScoreKind kind) {
    switch (kind) {
    case ScoreKind::FirstTouch:
        return "first touch";
    case ScoreKind::Impact:
        return "impact";
    case ScoreKind::Fracture:
        return "fracture";
    case ScoreKind::Severed:
        return "severed part";
    case ScoreKind::Flight:
        return "flight";
    case ScoreKind::Nitro:
        return "nitro";
    }
    return "?";
}

CrashTimeline* CrashTimeline::of(engine::Scene& scene) { return scene.findSystem<CrashTimeline>(); }

void CrashTimeline::note(engine::Scene& scene, ScoreKind kind, int points, const engine::Object* part) {
    // A knock too soft to score is no scoring event; nitro scores nothing itself but belongs on the line.
    if (points <= 0 && kind != ScoreKind::Nitro) return;
    if (CrashTimeline* t = of(scene)) t->add({t->frames_, t->frames_, kind, points, part ? part->path() : ""});
}

void CrashTimeline::add(ScoreEvent e) {
    if (closed_) return;
    if (auto* m = scene().find<IGameManager>(); m && m->finish) return;
    events_.push_back(std::move(e));
}

void CrashTimeline::lateFrame() {
    auto* m = scene().find<IGameManager>();
    if (m && !closed_) {
        // The manager turns flight time into points itself; each frame's growth joins the flight
        // that ran up to the frame before, or starts a new one.
        const int grew = m->scoreInFly - lastFlightPoints_;
        lastFlightPoints_ = m->scoreInFly;
        if (grew > 0) {
            ScoreEvent* open = nullptr;
            for (auto it = events_.rbegin(); it != events_.rend() && !open; ++it)
                if (it->kind == ScoreKind::Flight) open = &*it;
            if (open && open->lastFrame >= frames_ - 2) {
                open->points += grew;
                open->lastFrame = frames_;
            } else {
                add({frames_, frames_, ScoreKind::Flight, grew, "vehicle"});
            }
        }
        if (m->finish) closed_ = true;
    }
    ++frames_;
}

std::array<CrashTimeline::Tally, kScoreKinds> CrashTimeline::byKind() const {
    std::array<Tally, kScoreKinds> out{};
    for (const ScoreEvent& e : events_) {
        Tally& t = out[size_t(e.kind)];
        ++t.count;
        t.points += e.points;
    }
    return out;
}

std::vector<int> CrashTimeline::pointsOverTime(int buckets, long frames) const {
    std::vector<int> out(size_t(std::max(buckets, 0)), 0);
    if (buckets <= 0 || frames <= 0) return out;
    auto bucket = [&](long f) { return size_t(std::clamp<long>(f * buckets / frames, 0, buckets - 1)); };
    for (const ScoreEvent& e : events_) {
        const long span = e.lastFrame - e.frame + 1;
        if (span <= 1) {
            out[bucket(e.frame)] += e.points;
            continue;
        }
        // Whole points, spread so that the parts add up to the flight's points.
        for (long f = e.frame, given = 0; f <= e.lastFrame; ++f) {
            const long due = e.points * (f - e.frame + 1) / span;
            out[bucket(f)] += int(due - given);
            given = due;
        }
    }
    return out;
}

} // namespace game
