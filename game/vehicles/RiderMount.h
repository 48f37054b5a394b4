#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class RigidBody2D;
}

namespace game {

class Enemy;

// Holds the figure below it on the vehicle: welds each of its segments to `vehicle`. The welds sit on
// the segments, so releasing the figure removes them.
class RiderMount : public engine::Component {
  public:
    engine::Ref<engine::RigidBody2D> vehicle;

    static void fields(engine::FieldList<RiderMount>& f);

    // With the vehicle, before anything moves it (a pose shown later mounts its figure when it is first
    // shown): welds made after a move but before the next step would join bodies the physics has not
    // yet moved.
    void onCreate() override;
};

// On each held segment: the rider lets go when the segment touches the ground, so a vehicle that
// rolls over never comes to rest on its rider's head (which would count as flight for ever).
class RiderGrip : public engine::Component {
  public:
    engine::Ref<Enemy> figure;

    static void fields(engine::FieldList<RiderGrip>& f);

    void onContactBegin(const engine::Contact2D& contact) override;
};

} // namespace game
