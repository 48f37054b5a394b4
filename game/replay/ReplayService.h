#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Engine.h"
#include "game/replay/Recording.h"

namespace game {

class RunRecorder;
class RunReplayer;

// The in-game replay. While on, it records every match run the player starts; the result panel's
// "Replay" (or a bar of its chart) asks for that run again, which the program then plays back in the
// same window: the match scene reloaded with the run's settings and seed and fed the recorded input,
// so slow motion comes as it happened. The replay bar sets the speed (1/4x to 4x), pauses and steps
// one frame; "Back" runs the rest at once and leaves the finished run's panel on screen. While it
// plays, the player's own input is kept out of the run: only the replay bar answers.
class ReplayService : public engine::Service {
  public:
    static ReplayService& of(engine::Runtime& runtime);
    explicit ReplayService(engine::Runtime& runtime);
    ~ReplayService() override;

    static constexpr float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

    // A set-up put this pose on after the load (the live run's recording must know).
    void notePose(int pose);
    // Call after every rt.frame() the program runs itself.
    void afterFrame();
    // Asks for a replay of the last recorded run from `frame`; it starts after the current frame.
    // False (with a log line) when nothing has been recorded.
    bool request(long frame = 0);
    bool active() const { return bool(replayer_); }
    // In place of rt.frame(realSeconds) while active(): runs as many recorded frames as the speed gives.
    void tick(float realSeconds);

    void setSpeed(int index);
    int speedIndex() const { return speed_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    void stepOne() { stepRequested_ = true; }
    // Runs the rest of the replay without drawing and stops it.
    void finishNow();
    long frame() const;
    const std::optional<Recording>& lastRun() const { return last_; }
    // The session's latest match run (what --record saves): the one still running, else the last one.
    std::optional<Recording> latestRun();

  private:
    void start(long from);
    void keepLive(); // ends the live recording and keeps it
    void stop();
    bool step(bool draw);
    bool gate(const engine::InputWrite& w);
    void control(const std::string& name);
    void showBar();
    engine::Runtime& rt_;
    std::unique_ptr<RunRecorder> live_;
    std::optional<Recording> last_;
    std::unique_ptr<RunReplayer> replayer_;
    std::optional<long> pending_;
    int speed_ = 2;
    bool paused_ = false, stepRequested_ = false, applying_ = false;
    float clock_ = 0;
};

} // namespace game
