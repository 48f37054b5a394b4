#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/replay/WorldCheck.h"

namespace game {

// A stored setting that shapes a run, as it stood when the run began; absent keys are kept absent.
struct StoredValue {
    std::string key;
    std::string kind; // "int", "float", "string"; empty: absent
    std::string value;
};

// Everything that makes a run: the build, the content, the settings (level, vehicle, pose, figures),
// the seed, the frame times and every input from outside the scene, plus the world checks that a
// replay must meet. Saved as a small line-based text; see docs/recordings.md.
struct Recording {
    static constexpr int kFormat = 1;
    static constexpr long kCheckEvery = 60;

    std::string build;
    std::string contentHash;
    uint64_t seed = 0;
    int scene = 2;
    // The rider's pose put on right after the scene loaded (as the pre-run pose buttons do); -1: none.
    int pose = -1;
    std::vector<StoredValue> settings;
    // The runtime's clock when the scene loaded: waits and the speed carry on from it.
    struct Clock {
        double time = 0, unscaledTime = 0;
        float timeScale = 1, fixedDeltaTime = 0.02f;
    } clock;
    long frames = 0;
    struct FrameTime {
        long frame;
        float seconds; // real frame time from this frame on
    };
    std::vector<FrameTime> frameTimes;
    struct Write {
        long frame;
        engine::InputWrite write;
    };
    std::vector<Write> writes;
    std::vector<WorldCheck> checks;

    float frameTime(long frame) const;
};

std::string writeRecording(const Recording& r);

struct RecordingParse {
    std::optional<Recording> recording;
    std::string error; // which fault, with the line: set when recording is empty
};
// Never throws; a truncated, edited, foreign or newer file is refused with the reason.
RecordingParse parseRecording(const std::string& text);

} // namespace game
