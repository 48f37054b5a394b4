#pragma once
#include <string>

#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace game {

class GameController;

// A counter that shows the game controller's total (or the run's score) with digits grouped in threes.
class ScoreTotal : public engine::Component {
  public:
    engine::Ref<GameController> _gController;
    int _totalScore = 0;
    int _currentScore = 0;
    TextRef _txt;
    std::string score_space;
    int _scoreLenght2 = 0; // texts up to this many characters are shown ungrouped
    int _scoreLenght1 = 0;
    bool isCurrentScore = false;

    static void fields(engine::FieldList<ScoreTotal>& f);

    void onStart() override;
    void onFrame() override;

    // "1234567" -> "1 234 567": a space before every third character from the right, never in front.
    static std::string SpaceString(const std::string& s);
};

} // namespace game
