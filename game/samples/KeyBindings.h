#pragma once
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

// A scene's own keys for the virtual buttons, in place of the stunt game's desktop bindings, while
// this component is enabled: the jump-and-run sample jumps with Space, not with the Right arrow
// that also moves it. Each entry is [key, button], keys named as the window names them ("Space",
// "Left Ctrl"); keys not listed hold no button. The "Horizontal" and "Vertical" axes keep their
// arrow and WASD keys.
class KeyBindings : public engine::Component {
  public:
    std::vector<std::vector<std::string>> keys;

    static void fields(engine::FieldList<KeyBindings>& f);
    void onEnable() override;
    void onDisable() override;
};

} // namespace game
