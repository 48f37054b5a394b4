/*
 * Keeps the point total in memory and in the stored settings: onStart loads it, ChangeTotal and
 * GrantReward write it, and onFrame mirrors the manager's running score.
 */
#include "game/core/GameController.h"

#include "game/core/IGameManager.h"

namespace game {

void GameController::fields(engine::FieldList<GameController>& f) {
    f.add("totalScore", &GameController::totalScore)
        .add("currentScore", &GameController::currentScore)
        .ref("_iManager", &GameController::_iManager)
        .add("_pause", &GameController::_pause)
        .add("onBlood", &GameController::onBlood);
    f.method("ChangeTotal", &GameController::ChangeTotal);
    // Starts before the match manager, which copies totalScore at its own start.
    f.order(-110);
}

void GameController::onStart() {
    _iManager = scene().find<IGameManager>();
    engine::Prefs& prefs = runtime().prefs();
    if (prefs.hasKey("totalScore")) totalScore = prefs.getInt("totalScore");
    if (prefs.hasKey("Blood")) {
        int blood = prefs.getInt("Blood");
        // Another stored number, say 2, leaves onBlood as it was.
        if (blood == 0) onBlood = false;
        if (blood == 1) onBlood = true;
    }
}

void GameController::onFrame() {
    if (_iManager) currentScore = _iManager->curentScore;
}

void GameController::ChangeTotal(int delta) {
    // Stores the in-memory sum, whatever was stored before: 500 in memory and -200 store 300.
    totalScore += delta;
    runtime().prefs().setInt("totalScore", totalScore);
}

int GameController::GrantReward(engine::Scene& scene, int points) {
    engine::Prefs& prefs = scene.prefs();
    // Starts from the stored total, so it needs no controller in the scene; 500 stored plus 100
    // gives 600.
    int stored = prefs.getInt("totalScore") + points;
    prefs.setInt("totalScore", stored);
    for (GameController* c : scene.findAll<GameController>(true)) c->totalScore += points;
    return stored;
}

} // namespace game
