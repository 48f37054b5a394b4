#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class AreaEffector2D;
class RigidBody2D;
class SoundSource;
class SpriteRenderer;
} // namespace engine

namespace game {

// An explosive crate. Struck hard enough, touched by fire or, for pickup crates, set off by the
// "Boom" button, it blows up: every crate within the blast radius goes off in the same call (chain
// reaction), figures in reach go limp, welds come loose and the explosion object's area effector
// throws what it covers for a moment. The crate object goes 2 s later; it scores nothing itself.
class ItemsTnt : public engine::Component {
  public:
    // Compared with squared speeds (units^2/s^2), strictly greater sets the crate off.
    float maxForce = 150;
    engine::Ref<engine::RigidBody2D> _body;
    // Inactive until the blast; it or its children carry the area effector.
    engine::Ref<engine::Object> _explosion;
    engine::Ref<engine::SpriteRenderer> _sprite;
    bool _on = false;
    engine::Ref<engine::SoundSource> _audio;
    bool pickup = false;

    static constexpr float kBlastRadius = 30;
    static constexpr float kRemoveAfter = 2;
    static constexpr float kSmokeSeconds = 5;
    static constexpr float kPushSeconds = 0.1f;
    static constexpr int kSoundPriority = 200;
    // Objects on this layer (the player's vehicle body, revealing objects) keep their welds.
    static constexpr int kKeepsJointsLayer = 9;
    static constexpr const char* kFireTag = "Fire";
    static constexpr const char* kButton = "Boom";

    static void fields(engine::FieldList<ItemsTnt>& f);

    // Does nothing once the crate has gone off, so overlapping crates set each other off only once.
    void Boom();
    // Switches the area effector on for kPushSeconds of game time; one per struck rigid body.
    engine::Routine IExplosion();

    void onStart() override;
    void onFrame() override;
    void onContactBegin(const engine::Contact2D& contact) override;
    void onTriggerBegin(const engine::Contact2D& contact) override;

  private:
    void hideLook();
    void strike(engine::Object& struck);
    // Content that leaves the crate without its push: logged once per crate at start-up.
    void checkExplosion();
};

} // namespace game
