#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// A plain button's target that goes back to the main menu.
class lvlButton : public engine::Component {
  public:
    static void fields(engine::FieldList<lvlButton>& f);
    void LoadLevel();
};

} // namespace game
