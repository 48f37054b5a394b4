#pragma once
#include <string>

#include "game/host/NoticeButton.h"

namespace game {

// The privacy-policy button: the host answers setPolicy, a click asks it to show its privacy policy.
class PolicyManager : public NoticeButton {
  public:
    PolicyManager();
    static void fields(engine::FieldList<PolicyManager>& f);

    void SetPolicy(const std::string& objectName, const std::string& callback, const std::string& testValue) {
        registerWithHost(objectName, callback, testValue);
    }
    void Policy() { askForPage(); }
    void setPolicy(std::string value) { takeAnswer(value); }
    // What the editor does when the component is first added. Never called while the game runs.
    void Reset() { logReady(); }
};

} // namespace game
