/*
 * Small handlers for the match menu: two load a fixed scene, one quits, one sets a flag and one
 * plays a sound.
 */
#include "game/ui/GameMenu.h"

#include "game/core/GameController.h"

namespace game {

void GameMenu::fields(engine::FieldList<GameMenu>& f) {
    f.add("_sfxClick", &GameMenu::_sfxClick).ref("_audio", &GameMenu::_audio);
    f.method("BackMenu", &GameMenu::BackMenu)
        .method("RestartGame", &GameMenu::RestartGame)
        .method("ExitGame", &GameMenu::ExitGame)
        .method("ResumeGame", &GameMenu::ResumeGame)
        .method("PlayClickSound", &GameMenu::PlayClickSound);
}

void GameMenu::onStart() { _audio = object().get<engine::SoundSource>(); }

void GameMenu::BackMenu() { runtime().loadScene(1); }

// The index must stay in step with MainMenu::NewGame, which opens the match under the same number.
void GameMenu::RestartGame() { runtime().loadScene(2); }

void GameMenu::ExitGame() { runtime().quit(); }

void GameMenu::ResumeGame(bool _on) {
    // The argument is stored as it is, so false clears the flag.
    if (GameController* controller = scene().find<GameController>()) controller->_pause = _on;
}

void GameMenu::PlayClickSound() {
    if (_audio) _audio->playOneShot(_sfxClick);
}

} // namespace game
