#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class SoundSource;
}

namespace game {

class EffectManager;
class IGameManager;

// The root of a stick figure. Holds the figure in its pose (kinematic, no gravity) until something
// knocks it, then lets its segments fall as a rag doll. Segments reach the scene's holders through it.
class Enemy : public engine::Component {
  public:
    bool sleep = false;
    bool live = false;
    bool sedan = false;
    bool anim = false;
    bool hang = false;
    engine::Ref<engine::SoundSource> _audio;
    bool noStatic = false;
    engine::Ref<EffectManager> _eManager;
    engine::Ref<IGameManager> _iManager;
    bool _fallen = false;
    float _pitch = 1;
    bool offRun = false;

    // Layer of rigid bodies that freezing and waking leave alone.
    static constexpr int kUntouchedLayer = 12;
    // Layer of trigger areas that never hit a figure.
    static constexpr int kHarmlessTriggerLayer = 14;
    static constexpr int kCryPriority = 200;

    static void fields(engine::FieldList<Enemy>& f);

    // true freezes the figure in its pose, false lets it fall.
    void WakeUpEnemy(bool _on);
    // Once per figure.
    void OffRun();
    void OffHang();
    void UpStandStick();
    void OnAwake();
    void IgnoreBody();
    void FindBody();

    void onCreate() override;
    void onFrame() override;
    void onTriggerBegin(const engine::Contact2D& contact) override;

  private:
    void stopAnimator();
    void knock();
};

} // namespace game
