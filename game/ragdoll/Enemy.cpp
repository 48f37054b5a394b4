/*
 * Keeps a stick figure posed until something touches it, then turns it into a loose rag doll.
 * Creation links the segments back to this component, stops them colliding with each other and,
 * unless noStatic is set, freezes the bodies; a trigger contact or an outside call wakes them
 * later. Two flags carry the state: live is spent by the first touch, which scores, cries and asks
 * for slow motion, while sleep marks a figure already released. offRun does the same for giving up
 * the root's capsule and rigid body.
 */
#include "game/replay/CrashTimeline.h"
#include "game/ragdoll/Enemy.h"

#include <algorithm>

#include "engine/audio/SoundSource.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Animator.h"
#include "game/core/EffectManager.h"
#include "game/core/IGameManager.h"
#include "game/core/SoundManager.h"
#include "game/ragdoll/Body.h"

namespace game {

void Enemy::fields(engine::FieldList<Enemy>& f) {
    f.add("sleep", &Enemy::sleep)
        .add("live", &Enemy::live)
        .add("sedan", &Enemy::sedan)
        .add("anim", &Enemy::anim)
        .add("hang", &Enemy::hang)
        .ref("_audio", &Enemy::_audio)
        .add("noStatic", &Enemy::noStatic)
        .ref("_eManager", &Enemy::_eManager)
        .ref("_iManager", &Enemy::_iManager)
        .add("_fallen", &Enemy::_fallen)
        .add("_pitch", &Enemy::_pitch)
        .add("offRun", &Enemy::offRun);
    f.method("WakeUpEnemy", &Enemy::WakeUpEnemy)
        .method("OffRun", &Enemy::OffRun)
        .method("OffHang", &Enemy::OffHang)
        .method("UpStandStick", &Enemy::UpStandStick)
        .method("OnAwake", &Enemy::OnAwake)
        .method("IgnoreBody", &Enemy::IgnoreBody)
        .method("FindBody", &Enemy::FindBody);
}

void Enemy::onCreate() {
    _eManager = scene().find<EffectManager>();
    _iManager = scene().find<IGameManager>();
    IgnoreBody();
    _audio = object().get<engine::SoundSource>();
    if (!_audio) {
        auto& source = object().add<engine::SoundSource>();
        source.playOnStart = false;
        source.priority = kCryPriority;
        _audio = &source;
    }
    if (_iManager && _iManager->isMainMenu) _audio->mute = true;
    // A figure marked as fallen keeps its stored live value, so with the default false its touch
    // scores nothing.
    if (!_fallen) live = true;
    FindBody();
    if (!noStatic) WakeUpEnemy(true);
    // A sedan figure is loose from the start yet counts as asleep, so a touch can still score but
    // does not reach knock.
    if (sedan) {
        WakeUpEnemy(false);
        sleep = true;
    }
    // Must follow the freeze above, which it undoes. sleep is left alone, so unless it is already
    // set a later touch still knocks the figure.
    if (hang) WakeUpEnemy(false);
    // After a freeze the root alone turns dynamic again, while its gravity scale is left as it was
    // set.
    if (auto* rootBody = object().get<engine::RigidBody2D>()) rootBody->setKinematic(false);
}

void Enemy::onFrame() {
    // At a time scale of 0.2 the pitch is 0.4, and at 1.5 it stays 1.
    _pitch = std::clamp(time().timeScale, 0.4f, 1.0f);
    if (_audio) _audio->pitch = _pitch;
}

void Enemy::WakeUpEnemy(bool _on) {
    for (auto* body : object().getAllInChildren<engine::RigidBody2D>()) {
        if (body->object().layer() == kUntouchedLayer) continue;
        body->setKinematic(_on);
        body->setGravityScale(_on ? 0.0f : 1.0f);
    }
}

// A figure's motion may be split into one animator per limb; each left running would keep turning a
// loose segment, so all of them stop.
void Enemy::stopAnimator() {
    for (auto* animator : object().getAllInChildren<engine::Animator>()) animator->setEnabled(false);
}

void Enemy::OffRun() {
    if (offRun) return;
    stopAnimator();
    anim = false;
    WakeUpEnemy(false);
    sleep = true;
    if (auto* capsule = object().get<engine::CapsuleCollider2D>()) capsule->setEnabled(false);
    // Enemy_run moves the figure through this body and stops once it is gone.
    if (auto* rootBody = object().get<engine::RigidBody2D>()) scene().remove(*rootBody);
    offRun = true;
}

void Enemy::OffHang() {
    for (auto* rope : object().getAllInChildren<engine::DistanceJoint2D>()) scene().remove(*rope);
    for (auto* weld : object().getAllInChildren<engine::FixedJoint2D>()) scene().remove(*weld);
    hang = false;
}

void Enemy::UpStandStick() {
    if (sleep) return;
    WakeUpEnemy(false);
    OffRun();
    sleep = true;
}

// OffRun repeats these steps but returns at once if offRun is already set; doing them here first
// lets the figure fall in that case too.
void Enemy::knock() {
    stopAnimator();
    anim = false;
    WakeUpEnemy(false);
    OffRun();
    sleep = true;
}

void Enemy::OnAwake() {
    if (!sleep) knock();
}

// Pairs, not Physics2D::ignoreCollisionsWithin: a collider has one group, so a figure first shown inside
// a vehicle that has grouped itself already would leave the vehicle's group and hit its own vehicle.
void Enemy::IgnoreBody() {
    auto colliders = object().getAllInChildren<engine::Collider2D>();
    auto& physics = scene().system<engine::Physics2D>();
    // Starting j after i visits each pair once: four colliders give six calls.
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j)
            physics.ignoreCollision(*colliders[i], *colliders[j]);
}

// Hidden segments too: they start (and need their figure) when they are shown.
void Enemy::FindBody() {
    for (auto* part : object().getAllInChildren<Body>(true)) part->_enemy = this;
}

void Enemy::onTriggerBegin(const engine::Contact2D& contact) {
    if (!contact.otherObject) return;
    const engine::Object& other = *contact.otherObject;
    if (other.layer() == kHarmlessTriggerLayer || other.compareTag("Concrete") || other.compareTag("Enemy"))
        return;
    if (live) {
        if (_iManager) _iManager->scoreUdary += 1;
        CrashTimeline::note(scene(), ScoreKind::FirstTouch, 1, &object());
        if (auto* sounds = scene().find<SoundManager>()) sounds->PlayCry(_audio.get());
        if (_iManager) _iManager->PlaySlowMo();
        live = false;
    }
    if (sleep) return;
    knock();
}

} // namespace game
