#pragma once
#include <string>

#include "game/host/NoticeButton.h"

namespace game {

// The more-games button: the host answers setMoreGame, a click asks it to show its games page.
class MoreGameManager : public NoticeButton {
  public:
    MoreGameManager();
    static void fields(engine::FieldList<MoreGameManager>& f);

    void SetMoreGame(const std::string& objectName, const std::string& callback, const std::string& testValue) {
        registerWithHost(objectName, callback, testValue);
    }
    void MoreGame() { askForPage(); }
    void setMoreGame(std::string value) { takeAnswer(value); }
    // What the editor does when the component is first added. Never called while the game runs.
    void Reset() { logReady(); }
};

} // namespace game
