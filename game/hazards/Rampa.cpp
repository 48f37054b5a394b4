/*
 * Swaps one polygon collider for another when an object on the revealing layer enters the trigger.
 * Start-up sets the first shape on and the second off, and nothing here swaps them back.
 */
#include "game/hazards/Rampa.h"

#include "engine/physics2d/Physics2D.h"

namespace game {

void Rampa::fields(engine::FieldList<Rampa>& f) { f.ref("_rampa", &Rampa::_rampa); }

void Rampa::onStart() {
    if (!usable()) {
        engine::logError(scene().name(), ": ", object().path(), ": Rampa._rampa: needs two PolygonCollider2D (",
                         _rampa.size(), " set); the ramp keeps the shapes it has");
        return;
    }
    _rampa[0]->setEnabled(true);
    _rampa[1]->setEnabled(false);
}

void Rampa::onTriggerBegin(const engine::Contact2D& contact) {
    // Later entries only repeat the same two settings, so several parts of one vehicle do no harm.
    if (!usable() || !contact.otherCollider || contact.otherCollider->object().layer() != kRevealingLayer) return;
    _rampa[0]->setEnabled(false);
    _rampa[1]->setEnabled(true);
}

} // namespace game
