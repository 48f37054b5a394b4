#pragma once
#include "game/samples/FrameRateOverlay.h"

namespace game {

// The reading under the car sample's keys.
class CarGUI : public FrameRateOverlay {
  public:
    static void fields(engine::FieldList<CarGUI>& f) { f.base<FrameRateOverlay>(); }
    std::string helpText() const override { return "Arrows: movement\nCtrl: flip car"; }
};

} // namespace game
