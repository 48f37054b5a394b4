#pragma once
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

// What one notice button asks of the host, by name.
struct NoticeCalls {
    const char* registration; // sent on every enabling: (object name, answer method, TestValue)
    const char* answer;       // the method the host answers on this object
    const char* click;        // sent when the button is clicked
    const char* field;        // the answer's name in log lines ("MoreGameManager.setMoreGame")
    const char* readyLine;    // what the editor logs when the component is added
};

// A button of the publisher's notices (more games, privacy policy). Each enabling registers the
// object with the host, which answers on this object's name: "-1" hides the button, any other value
// leaves it as it is. A click asks the host to show its page.
class NoticeButton : public engine::Component {
  public:
    // Travels to the host as the registration's third argument.
    std::string TestValue = "-1";
    // Set once the click listener is on the button, so that enabling again adds no second one.
    bool FirstEnable = false;

    void onEnable() override;

  protected:
    explicit NoticeButton(const NoticeCalls& calls) : calls_(calls) {}
    template <class T> static void noticeFields(engine::FieldList<T>& f) {
        f.add("TestValue", static_cast<std::string T::*>(&NoticeButton::TestValue))
            .add("FirstEnable", static_cast<bool T::*>(&NoticeButton::FirstEnable));
    }
    void registerWithHost(const std::string& objectName, const std::string& callback, const std::string& testValue);
    void askForPage();
    // Only "-1" changes anything: the button needs no value to work.
    void takeAnswer(const std::string& value);
    void logReady();

  private:
    const NoticeCalls& calls_;
};

} // namespace game
