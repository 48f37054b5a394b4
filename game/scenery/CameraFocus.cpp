/*
 * Eases the object towards FocusTarget in x and y, and stays idle while none is set.
 */
#include "game/scenery/CameraFocus.h"

namespace game {

void CameraFocus::fields(engine::FieldList<CameraFocus>& f) { f.ref("FocusTarget", &CameraFocus::FocusTarget); }

void CameraFocus::onStart() {
    if (!FocusTarget)
        engine::logError(scene().name(), ": ", object().path(),
                         ": CameraFocus.FocusTarget: not set; the camera stays where it is");
}

void CameraFocus::onFrame() {
    if (!FocusTarget) return;
    const engine::Vec3 p = transform().position();
    const engine::Vec3 t = FocusTarget->position();
    // Passing p.z as the goal's depth leaves z unchanged; a gap of 10 shrinks to 7, then 4.9.
    transform().setPosition((1 - kPull) * p + kPull * engine::Vec3(t.x, t.y, p.z));
}

} // namespace game
