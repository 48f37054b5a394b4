#pragma once
#include <string>

#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace game {

// The customer-service e-mail line. Each enabling registers the object with the host, which answers
// setEmail on this object's name: "-1" hides the line, any other value becomes the shown address.
class EmailManager : public engine::Component {
  public:
    TextRef EmailNum;
    // Travels to the host as the registration's third argument.
    std::string TestValue = "-1";
    // Appended to the host's value after an at sign.
    std::string mailDomain = "ragride.example";

    static void fields(engine::FieldList<EmailManager>& f);
    void onEnable() override;

    void SetEmail(const std::string& objectName, const std::string& callback, const std::string& testValue);
    void setEmail(std::string value);

    // What the editor does when the component is first added: takes the first text label under the
    // object if none is set and logs that the line is ready. Never called while the game runs.
    void Reset();
};

} // namespace game
