#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class RigidBody2D;
}

namespace game {

// Turns a part (a pedal crank, a fan, a sign) about its own axis every frame: by `_speed`, or, with
// `_walk`, by an amount set by its body's speed. Per frame, not per second.
class Pedal : public engine::Component {
  public:
    float _speed = -3; // degrees per frame; replaced every frame while _walk is set
    // The part's own rigid body, or the nearest one above it (a crank drawn on a vehicle's frame).
    engine::Ref<engine::RigidBody2D> _body;
    bool _walk = false;
    bool demo = false;

    static constexpr float kFastestTurn = 6; // degrees per frame

    static void fields(engine::FieldList<Pedal>& f);

    void onStart() override;
    void onFrame() override;

  private:
    void turn();
};

} // namespace game
