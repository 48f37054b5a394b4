#pragma once
#include <cstdint>

#include "engine/runtime/Engine.h"
#include "engine/physics3d/CharacterMover.h"

namespace game {

class PlatformerController;

// Lets the walking character shove the loose bodies its mover runs into: a body met while moving
// level or upwards gets the move's level direction at pushPower times the character's speed, never
// more than its walking speed. Kinematic bodies, bodies below it and bodies on layers outside
// pushLayers stay as they are.
class PlatformerPushBodies : public engine::Component, public engine::MoverHitReceiver {
  public:
    float pushPower = 0.5f;
    uint32_t pushLayers = 0xffffffffu; // one bit per layer
    engine::Ref<PlatformerController> controller;

    static void fields(engine::FieldList<PlatformerPushBodies>& f);
    void onStart() override;
    void onMoverHit(const engine::MoverHit& hit) override;
};

} // namespace game
