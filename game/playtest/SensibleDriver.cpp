#include "game/playtest/SensibleDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/input/InputScript.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/core/TransportManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/HandHelper.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {
constexpr int kMenuScene = 1;
constexpr int kMatchScene = 2;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr uint64_t kFramesPerShot = 66;
} // namespace

void SensibleDriver::hold(engine::Runtime& rt, const char* button, bool held) {
    rt.input().setHeld(engine::InputSource::Screen, button, held);
    bool& was = held_[button];
    if (was == held || stats.finished) return;
    was = held;
    // Held from the next frame on, whose index the runtime now holds.
    script_ += std::to_string(rt.frameIndex()) + (held ? " press " : " release ") + button + "\n";
}

void SensibleDriver::afterFrame(engine::Runtime& rt) {
    const float dt = rt.time().deltaTime;
    hold(rt, "Turn", false);
    const bool reversing = reverseFor_ > 0;
    // A thumb moving from the brake to the gas lifts off for a frame: with both buttons released the
    // gas ramp starts again (held straight after the brake, it would leave the motors reversing).
    const bool lifting = wasReversing_ && !reversing;
    wasReversing_ = reversing;
    if (reversing) reverseFor_ -= dt;
    hold(rt, "Jump", !reversing && !lifting);
    hold(rt, "Brake", reversing);
    engine::Scene& scene = rt.scene();
    countFlashes(scene);
    // A new player's first run shows the placement hint with the gas control hidden: tap it away.
    if (auto* hint = scene.find<HandHelper>())
        if (auto* button = hint->object().get<engine::Button>()) button->click();

    if (auto* manager = scene.find<IGameManager>()) {
        if (!stats.finished) {
            stats.frames = long(rt.frameIndex()) + 1;
            stats.score = manager->curentScore;
        }
        // The script ends a second after the finish, with the score table on show.
        if (manager->finish && !stats.finished) script_ += std::to_string(rt.frameIndex() + 60) + " quit\n";
        stats.finished = stats.finished || manager->finish;
        stats.impactPoints = manager->scoreUdary;
        stats.fracturePoints = manager->scorePerelomy;
        stats.severed = manager->scoreBodyParts;
        stats.flight = manager->flyTime;
    }
    // The loader's vehicle on show: "Turn" replaces it with a fresh copy.
    if (!car_) {
        auto* loader = scene.find<TransportManager>();
        if (loader && loader->curCar) car_ = loader->curCar->getInChildren<carController>();
        best_ = -1e9f;
        stuckFor_ = tiltedFor_ = 0;
    }
    if (!car_) return;
    // A tank's gunner taps the fire button about once a second, as its reload allows.
    const bool gunner = car_->isFire && !car_->isNitro;
    hold(rt, "Boom", gunner && rt.frameIndex() % kFramesPerShot < 2);
    if (car_->_body) {
        const engine::Vec2 v = car_->_body->velocity();
        stats.topSpeed = std::max(stats.topSpeed, std::sqrt(v.x * v.x + v.y * v.y));
    }
    const float x = car_->transform().position2().x;
    stats.reached = std::max(stats.reached, x);
    if (car_->isFly || reversing) return;

    const auto turn = [&] {
        hold(rt, "Turn", true);
            ++stats.turns;
        car_ = {};
        backedUpAt_ = -1e9f;
    };
    // On its back or standing on its end: no player waits for that to right itself.
    const float angle = std::remainder(car_->transform().rotationZ(), 360.0f);
    tiltedFor_ = std::fabs(angle) > kTiltedDegrees ? tiltedFor_ + dt : 0;
    if (tiltedFor_ > kTiltedSeconds) return turn();

    if (x > best_ + kHeadway) {
        best_ = x;
        stuckFor_ = 0;
        return;
    }
    if ((stuckFor_ += dt) <= kStuckSeconds) return;
    stuckFor_ = 0;
    best_ = x;
    // Upright but held up (debris, a heap of figures): back up for a run-up first, turn if that fails.
    if (std::fabs(x - backedUpAt_) < kSamePlace) return turn();
    backedUpAt_ = x;
    reverseFor_ = kReverseSeconds;
    ++stats.reversals;
}

void SensibleDriver::countFlashes(engine::Scene& scene) {
    for (Body* segment : scene.findAll<Body>()) {
        bool& was = attack_[segment->handle()];
        if (segment->attack && !was) ++stats.flashes;
        was = segment->attack;
    }
}

RunStats playtest(int level, int vehicle, float seconds) {
    registerGameTypes();
    engine::Runtime rt;
    rt.prefs().setInt("curLevel", level);
    rt.prefs().setInt("curPlayer", vehicle);
    SensibleDriver driver;
    driver.stats.level = level;
    driver.stats.vehicle = vehicle;
    if (!rt.loadSceneNow(kMatchScene)) return driver.stats;
    const long frames = long(seconds / kFrameTime);
    for (long f = 0; f < frames && !driver.stats.finished; ++f) {
        rt.frame(kFrameTime);
        driver.afterFrame(rt);
    }
    return driver.stats;
}

RunStats playScript(int level, int vehicle, const std::string& inputFile, float seconds) {
    registerGameTypes();
    engine::Runtime rt;
    rt.prefs().setInt("curLevel", level);
    rt.prefs().setInt("curPlayer", vehicle);
    rt.setInputScript(std::make_unique<engine::InputScript>(engine::InputScript::load(inputFile)));
    RunStats stats;
    stats.level = level;
    stats.vehicle = vehicle;
    if (!rt.loadSceneNow(kMatchScene)) return stats;
    const long frames = long(seconds / kFrameTime);
    for (long f = 0; f < frames && !stats.finished && !rt.quitRequested(); ++f) {
        rt.frame(kFrameTime);
        auto* manager = rt.scene().find<IGameManager>();
        if (!manager) continue;
        stats.frames = f + 1;
        stats.finished = manager->finish;
        stats.score = manager->curentScore;
        stats.impactPoints = manager->scoreUdary;
        stats.fracturePoints = manager->scorePerelomy;
        stats.severed = manager->scoreBodyParts;
        stats.flight = manager->flyTime;
    }
    return stats;
}

Lineup shippedLineup() {
    registerGameTypes();
    Lineup lineup;
    engine::Runtime rt;
    if (rt.loadSceneNow(kMenuScene))
        for (engine::Button* card : rt.scene().findAll<engine::Button>(true))
            for (const engine::UiBinding& call : card->onClick)
                if (call.method == "NewGame" && std::holds_alternative<int>(call.arg)) {
                    const int level = std::get<int>(call.arg);
                    if (std::find(lineup.levels.begin(), lineup.levels.end(), level) == lineup.levels.end())
                        lineup.levels.push_back(level);
                }
    std::sort(lineup.levels.begin(), lineup.levels.end());
    if (rt.loadSceneNow(kMatchScene))
        if (auto* loader = rt.scene().find<TransportManager>()) lineup.vehicles = int(loader->transport.size());
    return lineup;
}

std::string playtestTable(const std::vector<RunStats>& runs) {
    std::string out = "| level | vehicle | finishes | frames | top speed | flashes | impact pts | fracture pts | "
                      "severed | flight s | score | turns | reached x |\n"
                      "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    char line[256];
    for (const RunStats& r : runs) {
        std::snprintf(line, sizeof line, "| %d | %d | %s | %ld | %.1f | %d | %d | %d | %d | %.1f | %d | %d | %.0f |\n",
                      r.level, r.vehicle, r.finished ? "yes" : "no", r.frames, r.topSpeed, r.flashes,
                      r.impactPoints, r.fracturePoints, r.severed, r.flight, r.score, r.turns, r.reached);
        out += line;
    }
    return out;
}

} // namespace game
