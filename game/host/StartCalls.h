#pragma once
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/UiBinding.h"

namespace game {

// Bindings sent once, just before the object's first frame: how a scene makes a call as it opens
// (the start advertisement of the main menu).
class StartCalls : public engine::Component {
  public:
    std::vector<engine::UiBinding> calls;

    static void fields(engine::FieldList<StartCalls>& f);
    void onStart() override;
};

} // namespace game
