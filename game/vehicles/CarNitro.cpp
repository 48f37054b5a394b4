/*
 * Sets the _nitro object's active state from the "Boom" input, starting hidden and switching only
 * when the state differs.
 */
#include "game/vehicles/CarNitro.h"

namespace game {

void CarNitro::fields(engine::FieldList<CarNitro>& f) { f.ref("_nitro", &CarNitro::_nitro); }

void CarNitro::onStart() {
    if (_nitro) _nitro->setActive(false);
}

void CarNitro::onFrame() {
    if (!_nitro) return;
    const bool held = runtime().input().held("Boom");
    if (_nitro->activeSelf() != held) _nitro->setActive(held);
}

} // namespace game
