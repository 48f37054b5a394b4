#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Nothing in one vehicle collides with anything else in it, riders in every pose included: wheels
// brushing the body on a hard landing, or a rider shifting against a part, would otherwise count as
// knocks and break the vehicle apart.
class IgnoreSelfCollision : public engine::Component {
  public:
    void onStart() override;
};

} // namespace game
