#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Marks the panel of figure buttons; the placer shows and hides it.
class StickPanel : public engine::Component {
  public:
    static void fields(engine::FieldList<StickPanel>&) {}
};

} // namespace game
