#include "game/core/IGameManager.h"

#include "game/core/GameController.h"
#include "game/core/LevelManager.h"
#include "game/core/TransportManager.h"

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

void IGameManager::onCreate() {}
void IGameManager::onStart() {}
void IGameManager::onFrame() {}
void IGameManager::PlaySlowMo() {}
engine::Routine IGameManager::SlowMo() { co_return; }
void IGameManager::OnPause(bool _on) { _pause = _on; }
void IGameManager::AddCar() {}
void IGameManager::NextPose() {}
void IGameManager::BackPose() {}
void IGameManager::ClearSave() { runtime().prefs().deleteAll(); }
void IGameManager::updateScore() {}
void IGameManager::imposeGameSpeed() {}

} // namespace game
