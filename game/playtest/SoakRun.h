#pragma once
#include <cstdio>
#include <memory>

#include "engine/runtime/Engine.h"
#include "game/playtest/SensibleDriver.h"

namespace game {

class IGameManager;

// Keeps the match going for a long headless run (--soak): the sensible driver plays each run, and
// at each finish the result panel's "Play again" is clicked, as a player would; a run that has not
// finished by the cut-off is started again from the pause menu's way in. Once a game minute it
// writes one line of what the process holds, so a watcher can tell growth from churn.
class SoakRun {
  public:
    static constexpr float kReportSeconds = 60.0f;
    static constexpr float kRunCutOffSeconds = 180.0f;

    explicit SoakRun(std::FILE* out) : out_(out) {}
    // Call after every frame of the program.
    void afterFrame(engine::Runtime& rt);

    int runsStarted() const { return started_; }
    int runsFinished() const { return finished_; }

  private:
    void report(engine::Runtime& rt);
    std::FILE* out_;
    std::unique_ptr<SensibleDriver> driver_;
    engine::Ref<IGameManager> run_;
    bool finishCounted_ = false;
    bool againAsked_ = false;
    float runSeconds_ = 0;
    float clock_ = 0;
    float nextReport_ = 0;
    int started_ = 0;
    int finished_ = 0;
};

} // namespace game
