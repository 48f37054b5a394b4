/*
 * Keeps a list of touched colliders: begin adds, end removes, and any prunes dead entries before
 * answering.
 */
#include "game/vehicles/TouchSet.h"

#include <algorithm>

#include "engine/physics2d/Physics2D.h"

namespace game {

void TouchSet::begin(const engine::Contact2D& contact, const engine::Object& vehicle) {
    if (!contact.otherCollider || !contact.otherObject) return;
    const engine::Object& other = contact.other();
    if (&other == &vehicle || other.isDescendantOf(vehicle)) return;
    // A collider that begins two contacts is stored twice, so one end still leaves an entry.
    touching_.push_back(contact.otherCollider);
}

void TouchSet::end(const engine::Contact2D& contact) {
    // Contacts that begin filtered out are simply not found.
    auto it = std::find(touching_.begin(), touching_.end(), contact.otherCollider);
    if (it != touching_.end()) touching_.erase(it);
}

bool TouchSet::any() {
    std::erase_if(touching_,
                  [](const engine::Ref<engine::Collider2D>& c) { return !c || !c->isActiveAndEnabled(); });
    return !touching_.empty();
}

} // namespace game
