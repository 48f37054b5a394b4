#pragma once
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

// A desktop key for an on-screen button (Escape for pause and resume): pressing the key clicks the
// button on this object as a tap would, while the button is shown and `_unless` (if set) is hidden.
// A button shown by another button's click in the same frame waits for the next press.
class KeyShortcut : public engine::Component {
  public:
    std::string key;
    engine::Ref<engine::Object> _unless;

    static void fields(engine::FieldList<KeyShortcut>& f);

    void onEnable() override;
    void onFrame() override;

  private:
    uint64_t _armedFrom = 0;
};

} // namespace game
