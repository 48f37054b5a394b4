#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace game {

// The more-games button. Each enabling registers the object with the host, which answers setMoreGame on
// this object's name: "-1" hides the button, any other value leaves it as it is. A click asks the
// host to show its games page.
class MoreGameManager : public engine::Component {
  public:
    // Travels to the host as the registration's third argument.
    std::string TestValue = "-1";
    // Set once the click listener is on the button, so that enabling again adds no second one.
    bool FirstEnable = false;

    static void fields(engine::FieldList<MoreGameManager>& f);
    void onEnable() override;

    void SetMoreGame(const std::string& objectName, const std::string& callback,
                     const std::string& testValue);
    void MoreGame();
    void setMoreGame(std::string value);

    // What the editor does when the component is first added: logs that the button is ready. Never
    // called while the game runs.
    void Reset();
};

} // namespace game
