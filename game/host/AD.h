#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Holds the start advertisement for a scene binding.
class AD : public engine::Component {
  public:
    static void fields(engine::FieldList<AD>& f);
    void ShowStart();
};

} // namespace game
