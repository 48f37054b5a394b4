/*
 * Turns the player's buttons into wheel motor commands and keeps the state of the run. Each frame
 * it tracks flight, sets the engine pitch, answers Turn and Boom, then lets drive command the
 * motors before applyRunState stops them if the run has not begun. Contact callbacks feed the
 * ground flag and touch set that trackFlight reads. The shared IGameManager holds the run's state:
 * gas or brake sets play, Finish sets finish.
 */
#include "game/replay/CrashTimeline.h"
#include "game/vehicles/carController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/audio/SoundSource.h"
#include "engine/physics2d/Physics2D.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/core/TransportManager.h"
#include "game/host/HostCalls.h"
#include "game/scenery/Camera2DFollow.h"
#include "game/scenery/Terrain2D.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/GasRamp.h"
#include "game/vehicles/Nitro.h"

namespace game {

void carController::fields(engine::FieldList<carController>& f) {
    f.ref("frontwheel", &carController::frontwheel)
        .ref("backwheel", &carController::backwheel)
        .add("motorFront", &carController::motorFront)
        .add("motorBack", &carController::motorBack)
        .add("speedF", &carController::speedF)
        .add("speedB", &carController::speedB)
        .add("torqueF", &carController::torqueF)
        .add("torqueB", &carController::torqueB)
        .add("stepSpeed", &carController::stepSpeed)
        .add("curSpeed", &carController::curSpeed)
        .add("TractionFront", &carController::TractionFront)
        .add("TractionBack", &carController::TractionBack)
        .ref("_body", &carController::_body)
        .ref("_audio", &carController::_audio)
        .ref("_iManager", &carController::_iManager)
        .add("isFire", &carController::isFire)
        .add("isNitro", &carController::isNitro)
        .add("isFly", &carController::isFly)
        .ref("_chassis", &carController::_chassis)
        .add("_onGround", &carController::_onGround)
        .add("touchGround", &carController::touchGround)
        .add("_pitch", &carController::_pitch)
        .add("tmpTimer", &carController::tmpTimer);
    f.method("Finish", &carController::Finish);
    f.check([](carController& c) {
        return engine::requireAbove("carController.torqueF", c.torqueF, 0, kFallbackTorqueF,
                                    "the wheel motors need a positive torque to drive");
    });
    f.check([](carController& c) {
        return engine::requireAbove("carController.torqueB", c.torqueB, 0, kFallbackTorqueB,
                                    "the wheel motors need a positive torque to brake");
    });
    f.check([](carController& c) {
        return engine::requireAbove("carController.stepSpeed", c.stepSpeed, 0, kFallbackStepSpeed,
                                    "the gas ramp needs a positive step");
    });
    // Each ramp step adds the whole grown curSpeed, so the settled speed climbs faster than the
    // ceiling; the ceiling is therefore lowered step by step and simulated again. The loop needs a
    // positive stepSpeed to make progress.
    f.check([](carController& c) -> std::optional<engine::ContentFix> {
        const float settled = c.settledGasSpeed();
        if (settled <= kMaxWheelSpeed) return std::nullopt;
        const float asked = c.speedF;
        while (c.speedF > 0 && c.settledGasSpeed() > kMaxWheelSpeed) c.speedF -= c.stepSpeed;
        std::ostringstream s;
        s << "the gas" << (c.isNitro ? " and then the nitro" : "") << " ramp settles the wheels at " << settled
          << " deg/s, beyond the " << kMaxWheelSpeed
          << " deg/s a physics step can turn them; ceiling " << asked << " lowered to " << c.speedF;
        return engine::ContentFix{"carController.speedF", s.str()};
    });
    f.check([](carController& c) -> std::optional<engine::ContentFix> {
        if (std::fabs(c.speedB) <= kMaxWheelSpeed) return std::nullopt;
        std::ostringstream s;
        const float asked = c.speedB;
        // Keeps the direction: -5000 becomes -4000.
        c.speedB = std::copysign(kMaxWheelSpeed, c.speedB);
        s << "the brake speed " << asked << " deg/s is beyond the " << kMaxWheelSpeed
          << " deg/s a physics step can turn a wheel; using " << c.speedB;
        return engine::ContentFix{"carController.speedB", s.str()};
    });
}

// With the default values, gas takes 26 wheel steps of 6 until curSpeed is 156, leaving the front
// at -1014 and the back at -1092, so the result is 1092. Nitro adds one step of 500 per wheel,
// giving -1670 and -2248, so 2248.
float carController::settledGasSpeed() const {
    SettledRamp r;
    r.settle(stepSpeed, speedF, TractionFront, TractionBack);
    if (!isNitro) return r.speed();
    // The nitro ramp takes over from where the gas left the motors.
    r.settle(kNitroStep, speedF + kNitroCeilingBoost, TractionFront, TractionBack);
    return r.speed();
}

void carController::onStart() {
    engine::Object& vehicle = object().parent() ? *object().parent() : object();
    _chassis.clear();
    for (ChassisConnect* sensor : vehicle.getAllInChildren<ChassisConnect>()) _chassis.emplace_back(sensor);
    _parts.clear();
    for (Chassis* part : vehicle.getAllInChildren<Chassis>()) _parts.emplace_back(part);
    if (_chassis.size() < 2)
        engine::logError(object().path(),
                         ": carController._chassis: the vehicle needs two ChassisConnect ground ",
                         "sensors, found ", _chassis.size(), "; flight is never tracked");
    _body = get<engine::RigidBody2D>();
    _audio = get<engine::SoundSource>();
    if (_audio) _audio->volume = kEngineVolume;
    _iManager = scene().find<IGameManager>();
}

void carController::onEnable() {
    if (auto* camera = scene().find<Camera2DFollow>()) camera->target = &transform();
}

void carController::onContactBegin(const engine::Contact2D& contact) {
    _touching.begin(contact, object().parent() ? *object().parent() : object());
    if (contact.otherObject && Terrain2D::isGround(contact.other())) _onGround = true;
}

void carController::onContactEnd(const engine::Contact2D& contact) {
    _touching.end(contact);
    // Another ground contact may still last; supported finds it through _touching.
    if (contact.otherObject && Terrain2D::isGround(contact.other())) _onGround = false;
}

void carController::onTriggerBegin(const engine::Contact2D& contact) {
    if (contact.otherObject && contact.other().compareTag("Finish")) Finish();
}

void carController::onTriggerStay(const engine::Contact2D& contact) {
    if (!contact.otherObject || !contact.other().compareTag("Nitro") || !_body) return;
    // Multiplying by mass turns speed into an acceleration: 10 on a mass of 50 is a force of 500.
    if (const Nitro* zone = contact.other().get<Nitro>()) _body->addForce({zone->speed * _body->mass(), 0});
}

bool carController::sensorOnGround(size_t i) const {
    return i < _chassis.size() && _chassis[i] && _chassis[i]->_onGround;
}

bool carController::supported() {
    if (_touching.any()) return true;
    for (size_t i = 0; i < 2 && i < _chassis.size(); ++i)
        if (_chassis[i] && _chassis[i]->touchingAnything()) return true;
    // A part that came loose in a crash lies apart from the vehicle: it no longer holds it up.
    for (auto& part : _parts)
        if (part && !part->_detach && part->touchingAnything()) return true;
    return false;
}

void carController::onFrame() {
    if (_iManager) trackFlight();
    if (_audio) setEnginePitch();
    if (runtime().input().pressed("Turn") && !isFly) replaceVehicle();
    if (!frontwheel || !backwheel) return;
    const engine::Input& input = runtime().input();
    // One push per press along the vehicle's own axis: (1000, 0) when level, (0, 1000) at 90
    // degrees. It is not scaled by mass, so a heavier vehicle gains less.
    if (input.pressed("Boom") && isNitro && _body) {
        const float angle = transform().rotationZ() * engine::kDeg2Rad;
        _body->addForce(kNitroPush * engine::Vec2(std::cos(angle), std::sin(angle)));
        CrashTimeline::note(scene(), ScoreKind::Nitro, 0, &object());
    }
    // drive goes first so that the press which sets play also frees the body in the same frame;
    // reversed, the wheels would be commanded while x was still frozen.
    drive();
    applyRunState();
}

void carController::trackFlight() {
    const bool front = sensorOnGround(0), back = sensorOnGround(1);
    if (!_onGround && front && back) touchGround = true;
    if (_iManager->play && !_iManager->finish) {
        if (_onGround || front || back || supported()) {
            isFly = false;
            tmpTimer = 0;
        } else {
            isFly = true;
            // The grace period is not paid back: a flight of 2 s adds about 1.5 s to flyTime.
            // Until touchGround is set the timer does not advance.
            if (touchGround) tmpTimer += time().deltaTime;
            if (tmpTimer > kFlightGrace) _iManager->flyTime += time().deltaTime;
        }
    }
    if (_iManager->finish && _audio) _audio->mute = true;
}

// At normal time scale, standing still gives 1, a speed of 50 gives 1.25, and from 100 on the cap
// of 2 holds. Slow motion lowers the pitch, and a time scale of 0 leaves the floor of 0.1.
void carController::setEnginePitch() {
    engine::Vec2 v = _body ? _body->velocity() : engine::Vec2(0, 0);
    float p = (v.x * v.x + v.y * v.y) * kPitchPerSquaredSpeed + 1;
    p *= time().timeScale;
    _pitch = std::clamp(p, kMinPitch, kMaxPitch);
    _audio->pitch = _pitch;
}

void carController::replaceVehicle() {
    auto* loader = scene().find<TransportManager>();
    if (!loader) return;
    // Read before the loader is called, so the replacement is placed where this vehicle stood.
    const engine::Vec3 here = transform().position();
    loader->AddCarPose(runtime().prefs().getInt("curPlayer"));
    if (loader->curCar) loader->curCar->transform().setPosition(here + engine::Vec3(0, kTurnLift, 0));
}

void carController::drive() {
    const engine::Input& input = runtime().input();
    // Gas wins over brake, and both win over Boom. Boom alone does not set play, so before the run
    // applyRunState cancels its ramp.
    if (input.held("Jump")) {
        if (_iManager) _iManager->play = true;
        gasRamp(stepSpeed, speedF);
    } else if (input.held("Brake")) {
        if (_iManager) _iManager->play = true;
        if (TractionFront) {
            motorFront = {-speedB, torqueB};
            frontwheel->setMotor(motorFront);
        }
        if (TractionBack) {
            motorBack = {-speedB, torqueB};
            backwheel->setMotor(motorBack);
        }
    } else if (!input.held("Boom")) {
        // Only curSpeed restarts; the stored motors keep their speeds and the next press ramps on
        // from them. Holding Boom skips this branch, so nitro continues from the curSpeed the gas
        // reached.
        curSpeed = 0;
        backwheel->setUseMotor(false);
        frontwheel->setUseMotor(false);
    } else if (isNitro) {
        gasRamp(kNitroStep, speedF + kNitroCeilingBoost);
    }
}

// Both wheels grow the same curSpeed, front first: with a step of 6 the first frame gives -6 and
// -12, the second -24 and -36. Swapping the calls would swap the wheels' speeds.
void carController::gasRamp(float step, float ceiling) {
    if (TractionFront && rampWheel(curSpeed, motorFront, step, ceiling, torqueF, -1))
        frontwheel->setMotor(motorFront);
    if (TractionBack && rampWheel(curSpeed, motorBack, step, ceiling, torqueF, -1))
        backwheel->setMotor(motorBack);
}

// Until play is set, or with no manager at all, this stops the wheels and freezes x every frame,
// so a waiting vehicle cannot roll away.
void carController::applyRunState() {
    const bool running = _iManager && _iManager->play;
    if (running) {
        if (isFire && _iManager->_btnFire) _iManager->_btnFire->setActive(true);
        if (_body) _body->setFreezePositionX(false);
        return;
    }
    curSpeed = 0;
    motorBack = {0, 0};
    backwheel->setMotor(motorBack);
    motorFront = {0, 0};
    frontwheel->setMotor(motorFront);
    backwheel->setUseMotor(false);
    frontwheel->setUseMotor(false);
    if (_body) _body->setFreezePositionX(true);
}

void carController::Finish() {
    // Finish may be called before onStart has found the manager.
    if (!_iManager) _iManager = scene().find<IGameManager>();
    if (!_iManager || _iManager->finish) return;
    if (auto* camera = scene().find<Camera2DFollow>()) camera->setEnabled(false);
    callHostWithAd(runtime(), "ShowWin");
    if (_iManager->_scoreTable) _iManager->_scoreTable->setActive(true);
    GameController* controller =
        _iManager->_gController ? _iManager->_gController.get() : scene().find<GameController>();
    if (controller) {
        controller->totalScore += _iManager->curentScore;
        runtime().prefs().setInt("totalScore", controller->totalScore);
    }
    // This flag is the guard tested above, so a second finish trigger cannot bank the score again.
    // It also ends flight counting and lets trackFlight mute the engine.
    _iManager->finish = true;
}

} // namespace game
