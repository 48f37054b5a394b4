#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {
class BoxCollider2D;
}

namespace game {

// A trigger area that reveals a hidden figure (or a fresh copy of a figure template in its place) when
// an object on the revealing layer reaches it; fires once, then removes itself and its area.
class TriggerAddEnemy : public engine::Component {
  public:
    engine::Ref<engine::Object> _target;
    // Hide the target at start-up, after the target's own creation step, rather than at creation.
    bool _on_start_trigger = false;
    bool _is_instantiate = false;
    engine::Ref<engine::Object> _enemy;
    bool isActivateTrigger = false;
    std::vector<engine::Ref<engine::Object>> t;
    engine::Ref<engine::BoxCollider2D> _box2d;

    static constexpr int kRevealingLayer = 9;

    static void fields(engine::FieldList<TriggerAddEnemy>& f);

    void OnChildren(bool _on);

    void onCreate() override;
    void onStart() override;
    void onTriggerBegin(const engine::Contact2D& contact) override;

  private:
    void hideTarget();
};

} // namespace game
