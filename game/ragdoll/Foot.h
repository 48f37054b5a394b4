#pragma once
#include <random>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/runtime/Engine.h"
#include "engine/physics2d/Collider2D.h"

namespace game {

// A foot's trigger circle: when it begins to overlap a surface it makes the surface's step effect
// and sound (from its CollisionParticleEffect and CollisionSoundEffect), or the foot's own
// defaults, or nothing. The overlap is looked for every physics step rather than left to the
// physics engine's reports, which never come for a posed (kinematic) leg on static ground.
class Foot : public engine::Component {
  public:
    float baseFootAudioVolume = 1;
    float soundEffectPitchRandomness = 0.05f;
    engine::Ref<engine::Object> defaultParticleEffect; // template
    engine::ClipRef defaultSoundEffect;
    // The figure the foot belongs to: nothing in its tree makes steps.
    engine::Ref<engine::Object> character;

    // How long a step's effect copy stays in the scene.
    static constexpr float kEffectSeconds = 1.5f;

    static void fields(engine::FieldList<Foot>& f);

    void onCreate() override;
    void onPhysicsStep() override;
    // One step on `surface`.
    void Step(engine::Object& surface);
    // What the editor's reset does: the foot's body kinematic, its collider a trigger.
    void Reset();

    engine::SoundSource* audio() const { return _audio.get(); }

  private:
    bool belongsToCharacter(const engine::Object& o) const;
    static bool isWithin(const engine::Object& o, const engine::Object* figure);
    engine::Ref<engine::CircleCollider2D> _trigger;
    std::vector<engine::Handle> _touching; // surfaces' colliders overlapped at the last step
    std::vector<engine::Handle> _now;      // this step's, while it is compared with the last
    std::vector<engine::Collider2D*> _found;
    engine::Ref<engine::SoundSource> _audio;
    std::minstd_rand _random{20261224};
};

} // namespace game
