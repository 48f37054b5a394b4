#pragma once
#include <map>
#include <optional>

#include "engine/runtime/Engine.h"
#include "game/replay/Recording.h"

namespace game {

// Records one run of the match scene in a runtime (the first one it sees): the settings and seed at its
// start, the frame times and every outside input, and a world check every 60 frames and at the last frame.
// The run begins when the scene loads and ends when another scene replaces it (or when asked).
class RunRecorder {
  public:
    static constexpr int kMatchScene = 2;
    // With `watchScenes` false the owner calls onSceneLoaded() from its own scene hook (a hook may
    // not add hooks while the runtime runs them).
    explicit RunRecorder(engine::Runtime& runtime, int scene = kMatchScene, bool watchScenes = true);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;

    // Call after every rt.frame().
    void afterFrame();
    void onSceneLoaded();
    bool started() const { return started_; }
    bool ended() const { return ended_; }
    // The run so far (the whole run once ended); adds the check of the last frame when still running.
    Recording finish();
    // The set-up put this pose on after the load, before the first frame.
    void notePose(int pose) { rec_.pose = pose; }

  private:
    void begin();
    void end(long frames);
    engine::Runtime& rt_;
    int scene_;
    Recording rec_;
    bool started_ = false, ended_ = false;
    long offset_ = 0; // runtime frame of the run's frame 0
    std::optional<WorldCheck> last_;
    WorldBodies bodies_; // gathered again only when the scene changes
    size_t hook_ = size_t(-1);
    // What holds and keys stand at, so that writes that change nothing stay out of the file.
    std::map<std::string, bool> holds_;
    bool redundant(const engine::InputWrite& w);
};

} // namespace game
