#include "game/hazards/Up.h"

#include "engine/physics2d/Physics2D.h"

namespace game::Items {

void Up::fields(engine::FieldList<Up>& f) { f.ref("_joint", &Up::_joint); }

void Up::onStart() {
    _joint = get<engine::FixedJoint2D>();
    if (!_joint)
        engine::logError(scene().name(), ": ", object().path(),
                         ": Items.Up._joint: put a FixedJoint2D on the mounted object; it stays as it is");
}

void Up::onContactBegin(const engine::Contact2D& contact) {
    if (!_joint || (contact.otherObject && contact.other().compareTag("Vechicle"))) return;
    if (glm::length(contact.relativeVelocity) <= kBreakSpeed) return;
    scene().remove(*_joint);
    // Removal lands at the end of the frame; the object is free from now on.
    _joint = nullptr;
}

} // namespace game::Items
