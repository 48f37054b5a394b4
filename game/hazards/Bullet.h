#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class RigidBody2D;
}

namespace game {

// A tank shell: flies straight along its own facing and bursts into the explosion effect on the
// first solid contact with anything off layer 9, or on entering a trigger tagged "Character".
class Bullet : public engine::Component {
  public:
    engine::Ref<engine::RigidBody2D> _body;
    // Game seconds a shell that meets nothing flies before it is removed, so misses cannot pile up.
    float lifetime = 4;

    static constexpr float kSpeed = 500;
    static constexpr int kSparedLayer = 9;
    static constexpr const char* kBurstTriggerTag = "Character";
    static constexpr float kExplosionSeconds = 1.5f;

    static void fields(engine::FieldList<Bullet>& f);

    void onStart() override;
    void onFrame() override;
    void onContactBegin(const engine::Contact2D& contact) override;
    void onTriggerBegin(const engine::Contact2D& contact) override;

  private:
    void Burst();
    // Two contacts can begin in one step; the shell bursts on the first only.
    bool _burst = false;
};

} // namespace game
