#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Something that burns: an area tagged "Oil" sets it alight for kBurnSeconds, and once that fire is
// out the next oil sets it alight again. One fire at a time.
class Flammable : public engine::Component {
  public:
    engine::Ref<engine::Object> _fire;

    static constexpr float kBurnSeconds = 5;

    static void fields(engine::FieldList<Flammable>& f);

    void onTriggerBegin(const engine::Contact2D& contact) override;

  private:
    bool _reportedNoFire = false;
};

} // namespace game
