#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class AnimationPlayer;
}

namespace game {

// Chooses the jump-and-run character's clips on the animation player of its object from the
// controller's state every frame: idle, run, walk ("Fire1" held) and, after a short time off the
// ground, the ledge fall; its "DidJump" and "DidLand" play the jump clips on layer 1, over the
// ground clips of layer 0.
class PlatformerPlayerAnimation : public engine::Component {
  public:
    float walkAnimationSpeedModifier = 2.5f;
    float runAnimationSpeedModifier = 1.5f;
    float jumpAnimationSpeedModifier = 2;
    float jumpLandAnimationSpeedModifier = 3;
    float hangTimeUntilFallingAnimation = 0.05f; // seconds off the ground before the fall clip

    static constexpr const char* kClips[] = {"idle",     "walk",     "run",      "jump",
                                             "jumpFall", "jumpLand", "ledgeFall"};

    static void fields(engine::FieldList<PlatformerPlayerAnimation>& f);
    void onStart() override;
    void onFrame() override;
    void DidJump();
    void DidLand();

  private:
    engine::AnimationPlayer* player() const;
};

} // namespace game
