/*
 * Puts an object back at its starting local position and world depth every frame, then turns it
 * about z by as much as its target has turned. onStart records the values that onFrame reapplies.
 */
#include "game/scenery/LanternFixer.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

engine::Vec3 eulerDegrees(const engine::Quat& q) {
    const engine::Vec3 e = glm::degrees(glm::eulerAngles(q));
    // Turns about the viewing axis alone read back exactly as the 2D code writes them.
    return {e.x, e.y, engine::zDegrees(q)};
}

// The z turn stands on the left of the product, so it is applied after the x and y turns.
engine::Quat fromEulerDegrees(engine::Vec3 degrees) {
    return engine::quatFromZDegrees(degrees.z) * glm::quat(glm::radians(engine::Vec3(degrees.x, degrees.y, 0)));
}

void LanternFixer::fields(engine::FieldList<LanternFixer>& f) {
    f.ref("DirectionTarget", &LanternFixer::DirectionTarget)
        .add("mInitLocalPos", &LanternFixer::mInitLocalPos)
        .add("mInitZ", &LanternFixer::mInitZ)
        .add("mInitAngleDelta", &LanternFixer::mInitAngleDelta);
}

void LanternFixer::onStart() {
    mInitLocalPos = transform().localPosition();
    mInitZ = transform().position().z;
    if (!DirectionTarget) {
        engine::logError(scene().name(), ": ", object().path(),
                         ": LanternFixer.DirectionTarget: not set; the lantern keeps its place but does not turn");
        return;
    }
    // With the lantern at 30 degrees and the target at 10, z holds 20; a target at 50 then puts
    // the lantern at 70.
    mInitAngleDelta = eulerDegrees(transform().rotation()) - eulerDegrees(DirectionTarget->rotation());
}

void LanternFixer::onFrame() {
    transform().setLocalPosition(mInitLocalPos);
    // Read after the local position is restored, because that step brings the parent's depth back
    // in.
    const engine::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, mInitZ});
    if (!DirectionTarget) return;
    const engine::Vec3 angles = eulerDegrees(transform().rotation());
    transform().setRotation(
        fromEulerDegrees({angles.x, angles.y, eulerDegrees(DirectionTarget->rotation()).z + mInitAngleDelta.z}));
}

} // namespace game
