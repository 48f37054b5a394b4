#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Placed on a surface: the particle effect that a foot touching it makes. No behaviour of its own.
class CollisionParticleEffect : public engine::Component {
  public:
    engine::Ref<engine::Object> effect; // template

    static void fields(engine::FieldList<CollisionParticleEffect>& f) {
        f.ref("effect", &CollisionParticleEffect::effect);
    }
    void onStart() override;
};

// Placed on a surface: the step sound a foot touching it plays, and how loud against the foot's own.
class CollisionSoundEffect : public engine::Component {
  public:
    engine::ClipRef audioClip;
    float volumeModifier = 1.0f;

    static void fields(engine::FieldList<CollisionSoundEffect>& f) {
        f.add("audioClip", &CollisionSoundEffect::audioClip).add("volumeModifier", &CollisionSoundEffect::volumeModifier);
    }
    void onStart() override;
};

} // namespace game
