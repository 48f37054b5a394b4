#pragma once
#include "engine/runtime/Engine.h"
#include "game/vehicles/TouchSet.h"

namespace game {

// Reports whether its part touches the ground. A flag, not a count: the end of any one ground contact
// clears it.
class ChassisConnect : public engine::Component {
  public:
    bool _onGround = false;

    static void fields(engine::FieldList<ChassisConnect>& f);

    void onContactBegin(const engine::Contact2D& contact) override;
    void onContactEnd(const engine::Contact2D& contact) override;

    // Whether the part rests on anything solid, ground or not.
    bool touchingAnything() { return _touching.any(); }

  private:
    TouchSet _touching;
};

} // namespace game
