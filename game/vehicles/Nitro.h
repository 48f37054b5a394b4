#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Marks a nitro zone (a trigger tagged "Nitro"); the vehicle inside reads its strength and pushes
// itself with it.
class Nitro : public engine::Component {
  public:
    // Acceleration along world +x, units per second squared.
    float speed = 10;

    static void fields(engine::FieldList<Nitro>& f) { f.add("speed", &Nitro::speed).range(0, 1000); }
};

} // namespace game
