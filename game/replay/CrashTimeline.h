#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

enum class ScoreKind { FirstTouch, Impact, Fracture, Severed, Flight, Nitro };
constexpr int kScoreKinds = 6;
const char* scoreKindName(ScoreKind kind); // "first touch", "impact", ...

struct ScoreEvent {
    long frame = 0;     // frame of the run (0: the scene's first frame)
    long lastFrame = 0; // a flight lasts; everything else happens in one frame
    ScoreKind kind = ScoreKind::Impact;
    int points = 0;
    std::string part; // object path of the body part (or the vehicle)
};

// Every scoring event of the match run, with its frame, body part and points, kept until the finish
// (later knocks no longer count toward the run's score). One per match scene; the match manager
// makes it when it is created, so its frame count starts with the scene.
class CrashTimeline : public engine::SceneSystem {
  public:
    explicit CrashTimeline(engine::Scene& scene) : SceneSystem(scene) {}
    // The scoring spots call this; nothing happens in scenes without a timeline (the menu).
    static void note(engine::Scene& scene, ScoreKind kind, int points, const engine::Object* part);
    static CrashTimeline* of(engine::Scene& scene);

    void lateFrame() override;
    long frame() const { return frames_; }
    const std::vector<ScoreEvent>& events() const { return events_; }

    struct Tally {
        int count = 0;
        int points = 0;
    };
    std::array<Tally, kScoreKinds> byKind() const;
    // Points earned in each of `buckets` equal slices of frames [0, frames); a flight is spread over
    // its frames.
    std::vector<int> pointsOverTime(int buckets, long frames) const;

    void add(ScoreEvent e);

  private:
    long frames_ = 0;
    int lastFlightPoints_ = 0;
    bool closed_ = false;
    std::vector<ScoreEvent> events_;
};

} // namespace game
