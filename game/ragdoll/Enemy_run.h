#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class RigidBody2D;
}

namespace game {

class Enemy;

// Runs a posed figure toward -x along the ground until it is knocked; the root's rigid body carries it.
class Enemy_run : public engine::Component {
  public:
    float speed = 1.15f;
    engine::Ref<Enemy> _enemy;
    engine::Ref<engine::RigidBody2D> _body;
    bool onGround = false;

    static constexpr int kGroundLayer = 11;
    // How far each physics step pulls an airborne runner down.
    static constexpr float kFallStep = 0.15f;

    static void fields(engine::FieldList<Enemy_run>& f);

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContactBegin(const engine::Contact2D& contact) override;
    void onContactEnd(const engine::Contact2D& contact) override;

  private:
    // Null once the figure has given its root body up, even before the removal takes effect.
    engine::RigidBody2D* carrier() const;
};

} // namespace game
