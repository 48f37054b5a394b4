/*
 * Backs the main menu's controls: it starts matches, stores choices, asks the host for ads and
 * shows the score. The total is read from the prefs once in onStart and redrawn from the member
 * every frame, so a change to the stored value alone does not reach the label.
 */
#include "game/ui/MainMenu.h"

#include "game/core/GameController.h"
#include "game/host/HostCalls.h"
#include "game/ui/CamEffect.h"

namespace game {

void MainMenu::fields(engine::FieldList<MainMenu>& f) {
    f.add("totalScore", &MainMenu::totalScore)
        .ref("_txtScore", &MainMenu::_txtScore)
        .add("_sfxClick", &MainMenu::_sfxClick)
        .ref("_audio", &MainMenu::_audio);
    f.method("NewGame", &MainMenu::NewGame)
        .method("LoadLevel", &MainMenu::LoadLevel)
        .method("ExitGame", &MainMenu::ExitGame)
        .method("ChangeStyle", &MainMenu::ChangeStyle)
        .method("PlayClickSound", &MainMenu::PlayClickSound)
        .method("ClearSave", &MainMenu::ClearSave)
        .method("CoinVideo", &MainMenu::CoinVideo)
        .method("CoinVideoMenu_CallBack", &MainMenu::CoinVideoMenu_CallBack);
}

void MainMenu::onStart() {
    _audio = object().get<engine::SoundSource>();
    engine::Prefs& prefs = runtime().prefs();
    totalScore = prefs.hasKey("totalScore") ? prefs.getInt("totalScore") : 0;
}

void MainMenu::onFrame() { setWidgetText(_txtScore, "Score: " + std::to_string(totalScore)); }

void MainMenu::NewGame(int _level) {
    callHostWithAd(runtime(), "ShowSelectLevel");
    // Must be stored before the match scene opens, because its loader reads it from there.
    // NewGame(3) stores 3, while the 2 used below is the index of the match scene, not a level.
    runtime().prefs().setInt("curLevel", _level);
    // The level is stored at once; the match opens once the picture has closed.
    if (CamEffect* transition = scene().find<CamEffect>())
        transition->PlayLevel(2);
    else
        runtime().loadScene(2);
}

// Takes a scene index, unlike NewGame, stores nothing and loads without the closing vignette.
void MainMenu::LoadLevel(int _level) { runtime().loadScene(_level); }

void MainMenu::ExitGame() { runtime().quit(); }

void MainMenu::ChangeStyle(int _num) { runtime().prefs().setInt("style", _num); }

void MainMenu::PlayClickSound() {
    if (_audio) _audio->playOneShot(_sfxClick);
}

void MainMenu::ClearSave() { runtime().prefs().deleteAll(); }

// Only makes the request; this class adds the points in CoinVideoMenu_CallBack.
void MainMenu::CoinVideo() { callHostWithAd(runtime(), "CoinVideoMenu"); }

void MainMenu::CoinVideoMenu_CallBack(std::string) {
    // The menu's copy follows the reward too, so the score line never shows less than was earned.
    GameController::GrantReward(scene(), kRewardPoints);
    totalScore += kRewardPoints;
}

} // namespace game
