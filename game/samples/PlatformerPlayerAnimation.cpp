/*
 * Drives the AnimationPlayer on the same object from the PlatformerController beside it. onStart
 * reports clips the player lacks and sets layer, speed and wrap mode of the states; after that
 * onFrame asks for a ground or fall clip each frame, while DidJump and DidLand start the jump
 * clips on layer 1. Without a player, these do nothing beyond the one error at start.
 */
#include "game/samples/PlatformerPlayerAnimation.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ClipLibrary.h"
#include "game/samples/PlatformerController.h"

namespace game {

void PlatformerPlayerAnimation::fields(engine::FieldList<PlatformerPlayerAnimation>& f) {
    using A = PlatformerPlayerAnimation;
    f.add("walkAnimationSpeedModifier", &A::walkAnimationSpeedModifier)
        .add("runAnimationSpeedModifier", &A::runAnimationSpeedModifier)
        .add("jumpAnimationSpeedModifier", &A::jumpAnimationSpeedModifier)
        .add("jumpLandAnimationSpeedModifier", &A::jumpLandAnimationSpeedModifier)
        .add("hangTimeUntilFallingAnimation", &A::hangTimeUntilFallingAnimation);
    f.method("DidJump", &A::DidJump).method("DidLand", &A::DidLand);
}

engine::AnimationPlayer* PlatformerPlayerAnimation::player() const { return get<engine::AnimationPlayer>(); }

void PlatformerPlayerAnimation::onStart() {
    engine::AnimationPlayer* p = player();
    if (!p) {
        engine::logError(
            scene().name(), ": ", object().path(),
            ": PlatformerPlayerAnimation: no AnimationPlayer on this object; the character is not animated");
        return;
    }
    // One line for the clips the file lacks; a file that did not load was reported by the player.
    if (engine::ClipLibrary::of(runtime()).get(p->clips).error.empty()) {
        std::string missing;
        for (const char* name : kClips)
            if (!p->has(name)) missing += std::string(missing.empty() ? "\"" : ", \"") + name + "\"";
        if (!missing.empty())
            engine::logError(scene().name(), ": ", object().path(), ": AnimationPlayer.clips: ", p->clips,
                             " has no clip ", missing, "; those moves keep the pose they had");
    }
    p->stop();
    p->wrapMode = engine::WrapMode::Loop;
    // A layer of -1 and WrapMode::Default mean leave as it is, and a name without a state is
    // skipped. The speed is multiplied, not set, so running this twice on the same states would
    // apply the factor twice: 2 becomes 4.
    auto setUp = [p](const char* name, int layer, float speedFactor, engine::WrapMode wrap) {
        if (engine::AnimationState* s = p->state(name)) {
            if (layer >= 0) s->layer = layer;
            s->speed *= speedFactor;
            if (wrap != engine::WrapMode::Default) s->wrap = wrap;
        }
    };
    setUp("jump", 1, jumpAnimationSpeedModifier, engine::WrapMode::Once);
    // Hold, so the fall pose lasts however long the character stays in the air; DidLand has to
    // stop it.
    setUp("jumpFall", 1, 1, engine::WrapMode::Hold);
    setUp("jumpLand", 1, jumpLandAnimationSpeedModifier, engine::WrapMode::Once);
    setUp("run", -1, runAnimationSpeedModifier, engine::WrapMode::Default);
    setUp("walk", -1, walkAnimationSpeedModifier, engine::WrapMode::Default);
}

void PlatformerPlayerAnimation::onFrame() {
    engine::AnimationPlayer* p = player();
    PlatformerController* c = get<PlatformerController>();
    if (!p || !c) return;
    // Short losses of ground keep the ground clip: with the default of 0.05, a running character
    // 0.03 seconds off the ground still runs, and at 0.06 it falls.
    if (c->GetHangTime() < hangTimeUntilFallingAnimation) {
        if (!c->IsMoving())
            p->crossFade("idle", 0.5f);
        else if (scene().input().held("Fire1"))
            p->crossFade("walk", 0.3f);
        else
            p->crossFade("run", 0.3f);
    } else {
        p->crossFade("ledgeFall", 0.3f);
    }
}

void PlatformerPlayerAnimation::DidJump() {
    if (engine::AnimationPlayer* p = player()) {
        p->play("jump");
        p->playQueued("jumpFall");
    }
}

void PlatformerPlayerAnimation::DidLand() {
    if (engine::AnimationPlayer* p = player()) {
        p->stop("jumpFall");
        p->play("jumpLand");
        // Fades the weight to 0 over 0.3 seconds, so the clip of layer 0 shows through again while
        // the landing plays.
        p->blend("jumpLand", 0, 0.3f);
    }
}

} // namespace game
