#pragma once
#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace game {

// The main menu's operations; scene controls bind them (level buttons pass their index to NewGame).
// The host answers the rewarded video with CoinVideoMenu_CallBack on this component's object.
class MainMenu : public engine::Component {
  public:
    // The stored total as it was when the menu started; only a reward changes it afterwards.
    int totalScore = 0;
    TextRef _txtScore;
    engine::ClipRef _sfxClick;
    engine::Ref<engine::SoundSource> _audio;

    static void fields(engine::FieldList<MainMenu>& f);

    void onStart() override;
    void onFrame() override;

    // The match scene's level loader reads the stored index; it is passed on as given. With a screen
    // transition in the scene the match opens after its closing vignette.
    void NewGame(int _level);
    void LoadLevel(int _level);
    void ExitGame();
    void ChangeStyle(int _num);
    void PlayClickSound();
    // Wipes progress and settings alike; the score line keeps its number until the menu loads again.
    void ClearSave();
    void CoinVideo();
    // One answer, one reward; the string is ignored.
    void CoinVideoMenu_CallBack(std::string answer);
};

} // namespace game
