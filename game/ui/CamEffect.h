#pragma once
#include <optional>
#include "engine/runtime/Engine.h"

namespace engine {
class Image;
class Vignette;
} // namespace engine

namespace game {

// Frames scene changes and the menu's respawn, on the scene camera: a vignette that closes over the
// picture (then, for PlayLevel, a scene load) and a full-screen black image that fades in and out with
// the respawn at its fully black moment. Each step waits 0.01 s of game time (at least one frame).
//
// The camera's vignette is shared with SlowMoCue: once a closing vignette has taken its first step the
// transition owns it for the rest of the scene (see holdsVignette), so the slow-motion cue never eases
// a closing picture open again.
class CamEffect : public engine::Component {
  public:
    engine::Ref<engine::Vignette> _vig;
    engine::Ref<engine::Image> _black;
    // The step value of the routine that stepped last, whichever it was; each routine keeps its own.
    float i = 0;
    // The latest black fade has called the respawn.
    bool _activ = false;
    // The scene index the latest PlayLevel was given.
    int _level = 0;

    static constexpr float kStep = 0.01f; // seconds of game time between steps
    static constexpr float kVignetteStart = 0.15f;
    static constexpr float kVignetteRate = 0.1f;
    static constexpr float kBlackStart = -1.1f;
    static constexpr float kBlackRate = 0.1f;
    static constexpr float kBlackEnd = 1.1f;

    static void fields(engine::FieldList<CamEffect>& f);

    void onStart() override;

    void RestartLevel();
    void PlayLevel(int _level);
    // `_go` is the object the respawn at the black moment replaces (any part of the old tractor).
    void PlayScreenBlack(engine::Object& _go);

    bool holdsVignette() const { return _vigHeld; }

  private:
    engine::Routine CloseScreen();
    engine::Routine CloseMainMenu(int level);
    // Closes the picture step by step, then loads the scene if one is given.
    engine::Routine closeVignette(std::optional<int> sceneToLoad);
    engine::Routine ScreenBlack(engine::Ref<engine::Object> go);
    // One black-fade step: game time while the game runs, real time while it stands still, so a fade
    // started from a pause neither hangs nor leaves the screen black.
    engine::Until blackStep();
    void setVignette(float intensity);
    void setBlack(float opacity);

    bool _vigHeld = false;
};

} // namespace game
