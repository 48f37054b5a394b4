/*
 * Turns a figure segment's collisions into score, effects and damage. A contact goes through
 * react, which works out one impact force and compares it with separate thresholds for severing,
 * dropping a hanging figure, dust and blood, then starts RedAlert, which books the points and runs
 * the flash. The attack flag spans that routine, so contacts during a flash add no impact points.
 * Both managers are taken from the figure in onStart, so _enemy has to be set before then.
 */
#include "game/replay/CrashTimeline.h"
#include "game/ragdoll/Body.h"

#include <cmath>
#include <optional>

#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EffectManager.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/TimedEffect.h"
#include "game/ui/ScoreMarks.h"

namespace game {

using engine::Color;
using engine::Vec2;

void Body::fields(engine::FieldList<Body>& f) {
    f.ref("_bone", &Body::_bone)
        .ref("_body", &Body::_body)
        .ref("_sprite", &Body::_sprite)
        .add("attack", &Body::attack)
        .ref("_fire", &Body::_fire)
        .add("silaUdara", &Body::silaUdara)
        .add("_forceBounce", &Body::_forceBounce)
        .ref("_eManager", &Body::_eManager)
        .ref("_game_controller", &Body::_game_controller)
        .ref("_enemy", &Body::_enemy)
        .ref("_iManager", &Body::_iManager)
        .ref("_joint", &Body::_joint)
        .add("curLevel", &Body::curLevel)
        .add("curTransport", &Body::curTransport);
    f.method("HideBones", &Body::HideBones);
    // Every impact threshold is a force, mass times speed: a segment without mass never scores.
    f.check([](Body& b) -> std::optional<engine::ContentFix> {
        auto* rb = b.object().get<engine::RigidBody2D>();
        if (!rb) return std::nullopt;
        float mass = rb->mass();
        // The check corrects the local copy of the mass, so a fix reaches the rigid body only
        // through setMass.
        auto fix = engine::requireAbove("RigidBody2D.mass", mass, 0, kFallbackMass, "a figure segment needs a positive mass");
        if (fix) rb->setMass(mass);
        return fix;
    });
}

void Body::HideBones(bool off) {
    if (!_bone) return;
    setBoneColor({0, 0, 0, 0});
    _bone->setActive(off);
}

void Body::setBoneColor(Color c) {
    if (!_bone) return;
    if (auto* sprite = _bone->get<engine::SpriteRenderer>()) sprite->color = c;
}

void Body::setSegmentColor(Color c) {
    if (_sprite) _sprite->color = c;
}

void Body::onStart() {
    HideBones(false);
    _body = object().get<engine::RigidBody2D>();
    _sprite = object().get<engine::SpriteRenderer>();
    _forceBounce = kWorkingBounce;
    _joint = object().get<engine::HingeJoint2D>();
    if (!_enemy) {
        engine::logError(scene().name(), ": ", object().path(),
                         ": Body has no figure; put an Enemy on the figure's root object");
        return;
    }
    _eManager = _enemy->_eManager;
    _iManager = _enemy->_iManager;
    if (_iManager) {
        _game_controller = _iManager->_gController;
        curLevel = _iManager->curLevel;
        curTransport = _iManager->curTransport;
    } else {
        engine::logError(scene().name(), ": ", object().path(),
                         ": Body finds no IGameManager in the scene; its impacts score nothing");
    }
    // Just the segment named spine1 pushes, so a fallen figure does not get the force from each of
    // its segments.
    if (_enemy->_fallen && object().name() == "spine1" && _body)
        _body->addForce(Vec2(0, kFallenPush), engine::ForceMode::Force);
}

bool Body::bloodOn() const { return _game_controller && _game_controller->onBlood; }

bool Body::bleed(Vec2 at) {
    if (!_eManager || !_eManager->_blood) {
        reportMissingEffect(MissingBlood, "_blood");
        return false;
    }
    spawnTimedEffect(scene(), *_eManager->_blood, at, kEffectLifetime);
    return true;
}

// Unlike missing blood, a missing dust template does not end the contact: react goes on to the
// flash.
void Body::spawnDust(Vec2 at) {
    if (_eManager && _eManager->_dust)
        spawnTimedEffect(scene(), *_eManager->_dust, at, kEffectLifetime);
    else
        reportMissingEffect(MissingDust, "_dust");
}

// Once per segment and template: a broken scene would otherwise log at every contact.
void Body::reportMissingEffect(unsigned which, const char* field) {
    // Each template has its own bit: after blood (1) and fire (4) are logged the mask is 5, and a
    // first dust report (2) still gets through.
    if (_reportedMissing & which) return;
    _reportedMissing |= which;
    engine::logError(scene().name(), ": ", object().path(), ": Body needs EffectManager.", field,
                     "; set that template on the scene's EffectManager");
}

void Body::onContactBegin(const engine::Contact2D& contact) {
    if (!_enemy || !_body || !contact.otherObject) return;
    react(contact);
}

void Body::react(const engine::Contact2D& contact) {
    Enemy& figure = *_enemy;
    const engine::Object& other = *contact.otherObject;
    if (_iManager) curTransport = _iManager->curTransport;

    const bool hasPoint = !contact.points.empty();
    const Vec2 normal = hasPoint ? contact.points.front().normal : contact.normal;
    const Vec2 point = hasPoint ? contact.points.front().point : transform().position2();
    // Only speed along the normal counts, so a glancing scrape yields little force. Mass 0.5 at 40
    // units per second head-on gives 20, above kSeverForce; at 6 it gives 3, enough for dust but
    // not blood.
    silaUdara = std::fabs(glm::dot(normal, contact.velocity) * _body->mass());

    // The condition itself spawns the blood. A saw draws it at any force, even during a flash; the
    // contact ends here only when the template is missing.
    if (other.compareTag("Saw") && bloodOn() && !bleed(point)) return;

    // sleep acts as a latch: once it is set, further contacts skip the waking. Touching Concrete
    // does not wake the figure.
    if (!other.compareTag("Concrete") && !figure.sleep) {
        figure.WakeUpEnemy(false);
        figure.OffRun();
        figure.sleep = true;
    }

    // The severed segment stays for kSeveredLifetime seconds, and this same contact still runs
    // through the checks below, so a severing blow can also start a flash.
    if (silaUdara > kSeverForce && _joint) {
        _joint->setEnabled(false);
        if (bloodOn() && !bleed(transform().position2())) return;
        if (_iManager) _iManager->scoreBodyParts += 1;
        CrashTimeline::note(scene(), ScoreKind::Severed, kSeveredPoints, &object());
        ScoreMarks::show(scene(), transform().position2(), kSeveredPoints, ScoreMarks::Kind::Severed);
        scene().remove(*_joint);
        _joint = nullptr; // a removed joint lingers until the end of the frame; never sever twice
        scene().remove(object(), kSeveredLifetime);
    }

    if (silaUdara > kDropHangForce && figure.hang) figure.OffHang();

    // With the working bounce of 5, a flash needs a force above 0.75, dust 2.5 and blood 5.
    // Testing !attack before spawning keeps contacts during a flash from adding more of either.
    if (silaUdara > 0.15f * _forceBounce) {
        if (silaUdara > _forceBounce && !attack && bloodOn() && !bleed(point)) return;
        if (silaUdara > 0.5f * _forceBounce && !attack) spawnDust(point);
        const Vec2 v = _body->velocity();
        startRoutine(RedAlert(glm::dot(v, v)));
    }
}

engine::Routine Body::RedAlert(float velocity) {
    if (attack) co_return;
    attack = true;

    const int squares = curLevel * curLevel + curTransport * curTransport;
    // velocity is the squared speed. At 10000 on level 2 with transport 1 the factor is 1 + 5 *
    // 0.25 = 2.25, giving trunc(2.25 * 2) = 4 points; slow hits truncate to 0 but still flash.
    const float _mnojitel = 1 + float(squares) * 0.25f;
    const int impactPoints = int(std::trunc(_mnojitel * (velocity / 5000)));
    if (_iManager) _iManager->scoreUdary += impactPoints;
    CrashTimeline::note(scene(), ScoreKind::Impact, impactPoints, &object());
    ScoreMarks::show(scene(), transform().position2(), impactPoints, ScoreMarks::Kind::Impact);

    if (velocity > 20 * _forceBounce) {
        // Level 7 takes a flat 200 in place of its square: with transport 3 and squared speed
        // 10000 it scores 2 * 204 = 408, where level 6 scores 2 * 40 = 80.
        const int b = curLevel == 7 ? curTransport + 200 : curLevel * curLevel + curTransport;
        const int fracturePoints = int(std::trunc(velocity / 5000 * float(b + 1)));
        if (_iManager) _iManager->scorePerelomy += fracturePoints;
        CrashTimeline::note(scene(), ScoreKind::Fracture, fracturePoints, &object());
        ScoreMarks::show(scene(), transform().position2() + engine::Vec2(0, 1.5f), fracturePoints,
                         ScoreMarks::Kind::Fracture);
        HideBones(true);
        // live belongs to the whole figure, so later fractures of other segments do not start slow
        // motion again.
        if (_enemy && _enemy->live) {
            if (_iManager) _iManager->PlaySlowMo();
            _enemy->live = false;
        }
    }

    // Saved before the first tint and restored at the end; as attack bars a second flash
    // meanwhile, an already reddened color is not saved as the original.
    const Color _tmpColor = _sprite ? _sprite->color : Color{};
    const bool fadeBone = velocity > 1.5f * _forceBounce;
    // Counted in whole steps so that each phase has exactly 14 waits (0.025 per step up to 0.35).
    constexpr int kSteps = 14;
    // Both phases together wait 28 * 0.05 = 1.4 seconds. Here red climbs from 0.3 to 0.625; the
    // second phase takes it from 0.6 down to 0.275.
    for (int k = 0; k < kSteps; ++k) {
        const float f = 0.025f * float(k);
        setSegmentColor({0.3f + f, _tmpColor.g, _tmpColor.b, 1});
        co_await engine::wait(0.05f);
        if (fadeBone) setBoneColor({1, 1, 1, 3 * f});
    }
    for (int k = 0; k < kSteps; ++k) {
        const float f2 = 0.025f * float(k);
        setSegmentColor({0.6f - f2, _tmpColor.g, _tmpColor.b, 1});
        co_await engine::wait(0.05f);
        if (fadeBone) setBoneColor({1, 1, 1, 1 - 3 * f2});
    }

    // This reads the field, not a value kept from entry: contacts during the flash overwrite it,
    // so the latest force decides.
    if (silaUdara > kReleaseFixedForce) releaseFixedJoint();
    setSegmentColor(_tmpColor);
    HideBones(false);
    attack = false;
}

void Body::releaseFixedJoint() {
    if (auto* weld = object().get<engine::FixedJoint2D>()) {
        weld->setEnabled(false);
        scene().remove(*weld);
    }
}

void Body::onTriggerBegin(const engine::Contact2D& contact) {
    if (!contact.otherObject || !contact.otherObject->compareTag("Oil") || _fire) return;
    if (!_eManager || !_eManager->_stickFire) {
        reportMissingEffect(MissingFire, "_stickFire");
        return;
    }
    engine::Object& fire = scene().copy(*_eManager->_stickFire, &object());
    fire.transform().setLocalPosition({0, 0, 0});
    _fire = &fire;
    scene().remove(fire, kFireLifetime);
}

} // namespace game
