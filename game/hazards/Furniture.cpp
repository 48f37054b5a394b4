#include "game/hazards/Furniture.h"

#include "engine/physics2d/Physics2D.h"

namespace game {

void Furniture::fields(engine::FieldList<Furniture>& f) { f.add("disconnect", &Furniture::disconnect); }

void Furniture::onContactBegin(const engine::Contact2D& contact) {
    // Pieces of a room resting on each other must not shake each other loose.
    if (disconnect || (contact.otherObject && contact.other().compareTag("Furniture"))) return;
    const engine::Vec2 v = contact.relativeVelocity;
    if (glm::dot(v, v) <= kBreakSpeedSquared) return;
    if (auto* weld = get<engine::FixedJoint2D>()) weld->setEnabled(false);
    disconnect = true;
}

} // namespace game
