#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// A wooden crate of the levels: touched by a vehicle or knocked hard by anything else (a thrown
// figure, another crate), it splinters a moment later in a puff of dust and leaves the road clear.
// Until then it is a loose body that riders and figures smash into.
class Crate : public engine::Component {
  public:
    float breakSpeed = 8;      // units per second of closing speed along the contact normal
    float splinterAfter = 1.5f; // seconds of game time from the knock to the splinters
    bool _broken = false;

    static constexpr const char* kVehicleTag = "Vechicle";

    static void fields(engine::FieldList<Crate>& f);

    void onContactBegin(const engine::Contact2D& contact) override;

  private:
    engine::Routine Splinter();
};

} // namespace game
