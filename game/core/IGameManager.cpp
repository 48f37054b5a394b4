/*
 * Keeps the score, its on-screen texts and the time scale of a scene. onCreate and onStart collect
 * the controller, level and vehicle references and the stored sound and slow-motion settings. Then
 * onFrame recomputes the score until finish is set and derives the game speed from the pause and
 * slow-motion flags. Other components steer it by writing its public fields, which take effect at
 * its next onFrame.
 */
#include "game/replay/CrashTimeline.h"
#include "game/core/IGameManager.h"

#include <cmath>

#include "engine/audio/AudioService.h"

#include "game/core/GameController.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPose.h"
#include "game/core/StoredSetting.h"
#include "game/core/TransportManager.h"
#include "game/host/HostCalls.h"

namespace game {

void IGameManager::fields(engine::FieldList<IGameManager>& f) {
    f.add("slowMo", &IGameManager::slowMo)
        .add("_pause", &IGameManager::_pause)
        .add("finish", &IGameManager::finish)
        .ref("_scoreTable", &IGameManager::_scoreTable)
        .add("totalScore", &IGameManager::totalScore)
        .add("curentScore", &IGameManager::curentScore)
        .add("scoreUdary", &IGameManager::scoreUdary)
        .add("scorePerelomy", &IGameManager::scorePerelomy)
        .add("scoreBodyParts", &IGameManager::scoreBodyParts)
        .add("scoreInFly", &IGameManager::scoreInFly)
        .add("flyTime", &IGameManager::flyTime)
        .add("scorePart", &IGameManager::scorePart)
        .ref("_txttotalScore", &IGameManager::_txttotalScore)
        .ref("_txtcurentScore", &IGameManager::_txtcurentScore)
        .ref("_txtscoreUdary", &IGameManager::_txtscoreUdary)
        .ref("_txtscorePerelomy", &IGameManager::_txtscorePerelomy)
        .ref("_txtscoreBodyParts", &IGameManager::_txtscoreBodyParts)
        .ref("_txtscoreInFly", &IGameManager::_txtscoreInFly)
        .ref("_btnTurn", &IGameManager::_btnTurn)
        .ref("_btnPanel", &IGameManager::_btnPanel)
        .ref("_btnFire", &IGameManager::_btnFire)
        .add("_slowMo", &IGameManager::_slowMo)
        .add("mute", &IGameManager::mute)
        .add("play", &IGameManager::play)
        .add("isMainMenu", &IGameManager::isMainMenu)
        .ref("_levelManager", &IGameManager::_levelManager)
        .ref("_transport", &IGameManager::_transport)
        .add("curLevel", &IGameManager::curLevel)
        .add("curTransport", &IGameManager::curTransport)
        .ref("_gController", &IGameManager::_gController);
    f.method("PlaySlowMo", &IGameManager::PlaySlowMo)
        .method("OnPause", &IGameManager::OnPause)
        .method("AddCar", &IGameManager::AddCar)
        .method("NextPose", &IGameManager::NextPose)
        .method("BackPose", &IGameManager::BackPose)
        .method("ClearSave", &IGameManager::ClearSave);
    f.order(-100);
}

namespace {

// An unset reference is skipped, so a scene may leave out these objects.
void setShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->setActive(shown);
}

} // namespace

void IGameManager::onCreate() {
    setShown(_btnFire, false);
    setShown(_btnPanel, true);
    _gController = get<GameController>();
    // The crash timeline counts frames from the scene's start, so it is made with the manager.
    if (!isMainMenu) scene().system<CrashTimeline>();
}

void IGameManager::onStart() {
    if (_gController) totalScore = _gController->totalScore;
    setShown(_scoreTable, false);
    readSlowMoStrength();
    engine::Prefs& prefs = runtime().prefs();
    if (prefs.hasKey("sound")) mute = prefs.getInt("sound");
    // Runs without a stored "sound" too, so the field's own value then decides. A value other than
    // 0 or 1 leaves the global volume alone.
    if (mute == 0) engine::AudioService::of(runtime()).setGlobalVolume(1);
    if (mute == 1) engine::AudioService::of(runtime()).setGlobalVolume(0);
    setShown(_btnTurn, false);
    _levelManager = scene().find<LevelManager>();
    _transport = scene().find<TransportManager>();
    // LevelManager corrects curLevel in its onCreate, so this copy is the index it settled on, not
    // the raw stored one.
    if (_levelManager) curLevel = _levelManager->curLevel;
    // Body parts copy it at their start, which comes before this manager's first frame.
    if (_transport) curTransport = _transport->curPlayer;
}

// The finite test is there for minus infinity, which passes s < 2 but would make the time scale 2
// - s infinite.
void IGameManager::readSlowMoStrength() {
    // Any finite strength below the limit is the player's choice and is used as it is.
    _slowMo = readStoredFloat(
        *this, "sliderSlowMo", kDefaultSlowMo, [](float s) { return std::isfinite(s) && s < kSlowMoLimit; },
        "a strength below 2 (time scale 2 - strength must stay positive)");
}

void IGameManager::onFrame() {
    if (_transport) curTransport = _transport->curPlayer;
    // Repeated each frame while play is set, so showing _btnPanel from elsewhere lasts only until
    // the next onFrame.
    if (play) {
        setShown(_btnTurn, true);
        setShown(_btnPanel, false);
    }
    // After the finish the score stays frozen, while the total below still follows the controller
    // and so shows points banked later.
    if (!finish) updateScore();
    if (_gController) totalScore = _gController->totalScore;
    setWidgetText(_txttotalScore, std::to_string(totalScore));
    imposeGameSpeed();
}

void IGameManager::updateScore() {
    // A body part is worth 4 points. With 3 parts, scoreUdary 50, scorePerelomy 20 and a previous
    // scoreInFly of 45, scorePart is 12 and curentScore is 50 + 12 + 20 + 45 = 127.
    scorePart = 4 * scoreBodyParts;
    // scoreInFly is still last frame's: the flight points reach the score one frame late.
    curentScore = scoreUdary + 4 * scoreBodyParts + scorePerelomy + scoreInFly;
    // Flight earns 30 points a second with the fraction dropped: 2.55 seconds give 76, and the
    // text shows 2 whole seconds.
    scoreInFly = int(flyTime * 30);
    setWidgetText(_txtcurentScore, std::to_string(curentScore));
    setWidgetText(_txtscoreUdary, std::to_string(scoreUdary));
    setWidgetText(_txtscorePerelomy, std::to_string(scorePerelomy));
    setWidgetText(_txtscoreBodyParts,
                  std::to_string(scorePart) + " (" + std::to_string(scoreBodyParts) + " 部位)");
    setWidgetText(_txtscoreInFly, std::to_string(scoreInFly) + " (" + std::to_string(int(flyTime)) + " 秒.)");
}

void IGameManager::imposeGameSpeed() {
    engine::Time& t = time();
    // Pause wins over slow motion. The physics step keeps its last value here, since scaling it by
    // 0 would leave a step of no length.
    if (_pause) {
        callHostWithAd(runtime(), "ShowPause");
        t.timeScale = 0;
    } else if (slowMo && !isMainMenu) {
        // Strength 1.7 gives time scale 0.3 and step 0.006; 0.3 / 0.006 is the same 50 as 1 / 0.02
        // at normal speed. A strength below 1 speeds the game up: 0.5 gives 1.5.
        t.timeScale = 2 - _slowMo;
        t.fixedDeltaTime = kPhysicsStep * t.timeScale;
    } else {
        // Both values are set again, which undoes an earlier pause or slow motion.
        t.timeScale = 1;
        t.fixedDeltaTime = kPhysicsStep;
    }
}

void IGameManager::PlaySlowMo() {
    if (!slowMo) startRoutine(SlowMo());
}

// Only raises and lowers the flag; imposeGameSpeed turns it into a time scale. The wait is in game
// time, so at scale 0.3 its 0.5 seconds last about 1.7 real ones.
engine::Routine IGameManager::SlowMo() {
    const bool inMenu = isMainMenu;
    slowMo = true;
    co_await engine::wait(kSlowMoSeconds);
    // In the menu it stays on, so that no further slow motion is asked for there.
    if (!inMenu) slowMo = false;
}

void IGameManager::OnPause(bool _on) { _pause = _on; }

void IGameManager::AddCar() {
    if (!_transport) _transport = scene().find<TransportManager>();
    // The vehicle comes from the stored "curPlayer", not from curTransport, which is just a copy
    // for readers.
    if (_transport) _transport->AddCarPose(runtime().prefs().getInt("curPlayer"));
}

void IGameManager::NextPose() {
    AddCar();
    if (PlayerPose* pose = poseSelector()) pose->NextPose();
}

void IGameManager::BackPose() {
    AddCar();
    if (PlayerPose* pose = poseSelector()) pose->BackPose();
}

// Looks in the loader's current vehicle first, then through the scene; returns null when neither
// has a usable pose, and the callers then leave the pose alone.
PlayerPose* IGameManager::poseSelector() const {
    // Right after a rebuild the old copy still exists until the end of the frame; the pose change
    // belongs to the new one, which the player sees from now on.
    if (_transport && _transport->curCar)
        if (PlayerPose* inNewCopy = _transport->curCar->getInChildren<PlayerPose>()) return inNewCopy;
    // The pending removal is read from the root, because a whole vehicle copy is removed at once.
    for (PlayerPose* pose : scene().findAll<PlayerPose>())
        if (!pose->object().root().removalPending()) return pose;
    return nullptr;
}

// Clears the whole store, including total, level, vehicle and sound; the fields in memory keep
// their values.
void IGameManager::ClearSave() { runtime().prefs().deleteAll(); }

} // namespace game
