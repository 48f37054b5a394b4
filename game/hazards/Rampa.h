#pragma once
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/physics2d/Collider2D.h"

namespace game {

// A ramp with two shapes: the first until an object on the revealing layer (the player's vehicle)
// reaches its trigger, the second from then on, for the rest of the scene.
class Rampa : public engine::Component {
  public:
    // [0] the shape before, [1] the shape after; further entries are not used.
    std::vector<engine::Ref<engine::PolygonCollider2D>> _rampa;

    static constexpr int kRevealingLayer = 9;

    static void fields(engine::FieldList<Rampa>& f);

    void onStart() override;
    void onTriggerBegin(const engine::Contact2D& contact) override;

  private:
    bool usable() const { return _rampa.size() >= 2 && _rampa[0] && _rampa[1]; }
};

} // namespace game
