#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Lets the particle emitters on its object run for `delay` seconds of game time after the component
// starts, then stops their emission; particles in the air live out their lives. Once per start.
class StopEmittingAfterDelay : public engine::Component {
  public:
    float delay = 0.1f;

    static void fields(engine::FieldList<StopEmittingAfterDelay>& f);

    void onStart() override;

  private:
    engine::Routine stopLater();
};

} // namespace game
