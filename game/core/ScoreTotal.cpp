/*
 * Copies both scores from the GameController on each frame, picks one by isCurrentScore and writes
 * it to the Text found at start. A number with more characters than _scoreLenght2 goes through
 * SpaceString first. Without a controller the label is left untouched.
 */
#include "game/core/ScoreTotal.h"

#include "game/core/GameController.h"

namespace game {

void ScoreTotal::fields(engine::FieldList<ScoreTotal>& f) {
    f.ref("_gController", &ScoreTotal::_gController)
        .add("_totalScore", &ScoreTotal::_totalScore)
        .add("_currentScore", &ScoreTotal::_currentScore)
        .ref("_txt", &ScoreTotal::_txt)
        .add("score_space", &ScoreTotal::score_space)
        .add("_scoreLenght2", &ScoreTotal::_scoreLenght2)
        .add("_scoreLenght1", &ScoreTotal::_scoreLenght1)
        .add("isCurrentScore", &ScoreTotal::isCurrentScore);
}

void ScoreTotal::onStart() {
    _gController = scene().find<GameController>();
    _txt = get<engine::Text>();
}

void ScoreTotal::onFrame() {
    if (!_gController) return;
    _totalScore = _gController->totalScore;
    _currentScore = _gController->currentScore;
    score_space = std::to_string(isCurrentScore ? _currentScore : _totalScore);
    _scoreLenght1 = int(score_space.size());
    if (_scoreLenght1 > _scoreLenght2) score_space = SpaceString(score_space);
    setWidgetText(_txt, score_space);
}

std::string ScoreTotal::SpaceString(const std::string& s) {
    // Built forwards rather than by insert(), which g++ 12 misreads as an overlapping copy.
    std::string out;
    // Room for at most one space per three characters: 7 digits reserve 7 + 2 = 9, the length of
    // "1 234 567".
    out.reserve(s.size() + s.size() / 3);
    for (size_t i = 0; i < s.size(); ++i) {
        // s.size() - i counts the characters left, this one included: in "1234567" the spaces fall
        // before i = 1 (6 left) and i = 4 (3 left). Without i > 0, "123" would start with a space.
        if (i > 0 && (s.size() - i) % 3 == 0) out += ' ';
        out += s[i];
    }
    return out;
}

} // namespace game
