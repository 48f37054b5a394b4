#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// A piece of furniture held by a fixed joint. The first hard enough hit by anything but other
// furniture breaks it loose, once; a piece whose content sets `disconnect` never breaks loose.
class Furniture : public engine::Component {
  public:
    bool disconnect = false;

    // Squared relative speed of a contact that breaks the piece loose (strictly above).
    static constexpr float kBreakSpeedSquared = 5;

    static void fields(engine::FieldList<Furniture>& f);

    void onContactBegin(const engine::Contact2D& contact) override;
};

} // namespace game
