#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Shows a vehicle's nitro flame exactly while "Boom" is held.
class CarNitro : public engine::Component {
  public:
    engine::Ref<engine::Object> _nitro;

    static void fields(engine::FieldList<CarNitro>& f);

    void onStart() override;
    void onFrame() override;
};

} // namespace game
