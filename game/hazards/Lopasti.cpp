/*
 * Turns the object a little each frame: -250 degrees per second over 0.02 s gives -5 degrees.
 */
#include "game/hazards/Lopasti.h"

namespace game {

void Lopasti::onFrame() {
    engine::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * engine::quatFromZDegrees(kDegreesPerSecond * time().deltaTime));
}

} // namespace game
