#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class RigidBody2D;
class HingeJoint2D;
class SpriteRenderer;
} // namespace engine

namespace game {

class Enemy;
class EffectManager;
class GameController;
class IGameManager;

// One segment of a rag doll. Judges every contact by its impact force and scores, flashes, bleeds or
// comes off the figure accordingly. Its figure (the Enemy at the root) hands itself over at creation;
// a segment outside any figure does nothing but log once.
class Body : public engine::Component {
  public:
    engine::Ref<engine::Object> _bone;
    engine::Ref<engine::RigidBody2D> _body;
    engine::Ref<engine::SpriteRenderer> _sprite;
    bool attack = false;
    engine::Ref<engine::Object> _fire;
    float silaUdara = 0;
    // Every impact threshold is a multiple of this; start-up raises it to its working value.
    float _forceBounce = 1;
    engine::Ref<EffectManager> _eManager;
    engine::Ref<GameController> _game_controller;
    engine::Ref<Enemy> _enemy;
    engine::Ref<IGameManager> _iManager;
    engine::Ref<engine::HingeJoint2D> _joint;
    int curLevel = 0;
    int curTransport = 0;

    static constexpr float kWorkingBounce = 5;
    static constexpr float kSeverForce = 15;
    static constexpr float kDropHangForce = 2;
    static constexpr float kReleaseFixedForce = 1;
    static constexpr float kEffectLifetime = 1.5f;
    static constexpr float kFireLifetime = 5;
    static constexpr float kSeveredLifetime = 5;
    static constexpr float kFallenPush = 500;
    // What a severed part adds to the run's score (the score counts severed parts four times).
    static constexpr int kSeveredPoints = 4;
    // A segment's mass when its template gives none that works (a regular figure's upper arm).
    static constexpr float kFallbackMass = 0.5f;

    static void fields(engine::FieldList<Body>& f);

    // Transparent black first, so the overlay never pops up at full strength; true shows it.
    void HideBones(bool off);
    // The flash; scores and fractures on entry. Ends at once while another flash runs.
    engine::Routine RedAlert(float velocity);

    void onStart() override;
    void onContactBegin(const engine::Contact2D& contact) override;
    void onTriggerBegin(const engine::Contact2D& contact) override;

  private:
    void react(const engine::Contact2D& contact);
    void sever();
    bool bloodOn() const;
    // False when blood is due but the effect holder has none: the caller stops handling the contact.
    bool bleed(engine::Vec2 at);
    void spawnDust(engine::Vec2 at);
    void setSegmentColor(engine::Color c);
    void setBoneColor(engine::Color c);
    void releaseFixedJoint();
    enum MissingEffect : unsigned { MissingBlood = 1, MissingDust = 2, MissingFire = 4 };
    void reportMissingEffect(unsigned which, const char* field);

    unsigned _reportedMissing = 0;
};

} // namespace game
