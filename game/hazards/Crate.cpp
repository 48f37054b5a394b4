/*
 * Breaks a crate once: a contact with a vehicle, or one that closes fast enough, sets _broken and
 * starts Splinter, which waits, spawns the dust and removes the object.
 */
#include "game/hazards/Crate.h"

#include <cmath>

#include "engine/physics2d/Physics2D.h"
#include "game/core/EffectManager.h"
#include "game/ragdoll/TimedEffect.h"

namespace game {

namespace {
constexpr float kDustSeconds = 1.5f;
} // namespace

void Crate::fields(engine::FieldList<Crate>& f) {
    f.add("breakSpeed", &Crate::breakSpeed).add("splinterAfter", &Crate::splinterAfter).add("_broken", &Crate::_broken);
    f.check([](Crate& c) {
        return engine::requireAbove("Crate.breakSpeed", c.breakSpeed, 0, 8, "a crate needs a positive speed to break at");
    });
}

void Crate::onContactBegin(const engine::Contact2D& contact) {
    if (_broken) return;
    // A vehicle breaks it whatever its speed, so that no crate ends up pushed along in front of one.
    const bool byVehicle = contact.otherObject && contact.other().compareTag(kVehicleTag);
    // Only the part along the normal counts, in either direction. With normal (0, 1) and the
    // default breakSpeed of 8, a relative velocity of (20, 3) closes at 3 and spares the crate,
    // while (0, -9) breaks it.
    const float closing = std::fabs(glm::dot(contact.normal, contact.relativeVelocity));
    if (!byVehicle && closing <= breakSpeed) return;
    // Set before the delay starts, so further contacts during it do not start a second routine.
    _broken = true;
    startRoutine(Splinter());
}

engine::Routine Crate::Splinter() {
    co_await engine::wait(splinterAfter);
    const EffectManager* effects = scene().find<EffectManager>();
    // The position is read after the wait, so the dust appears where the crate has got to by then.
    if (effects && effects->_dust) spawnTimedEffect(scene(), *effects->_dust, transform().position2(), kDustSeconds);
    scene().remove(object());
}

} // namespace game
