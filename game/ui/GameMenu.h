#pragma once
#include "engine/audio/SoundSource.h"
#include "engine/runtime/Engine.h"

namespace game {

// The in-match menu's operations, bound to the scene's controls. Pausing the match itself is the match
// manager's OnPause; ResumeGame only flags the game controller.
class GameMenu : public engine::Component {
  public:
    engine::ClipRef _sfxClick;
    engine::Ref<engine::SoundSource> _audio;

    static void fields(engine::FieldList<GameMenu>& f);

    void onStart() override;

    void BackMenu();
    // The stored "curLevel" is read again, so the same level starts.
    void RestartGame();
    void ExitGame();
    void ResumeGame(bool _on);
    void PlayClickSound();
};

} // namespace game
