#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// The start-up scene: counts launches, sets the first-run blood default, opens the main menu.
class PreLoader : public engine::Component {
  public:
    int zapusk = 0;

    static void fields(engine::FieldList<PreLoader>& f);

    void onStart() override;
};

} // namespace game
