/*
 * Feeds every contact to a TouchSet and, separately, raises _onGround for terrain, so a part
 * resting on some other solid object counts as supported without being on the ground.
 */
#include "game/vehicles/ChassisConnect.h"

#include "engine/physics2d/Contact2D.h"
#include "game/scenery/Terrain2D.h"

namespace game {

void ChassisConnect::fields(engine::FieldList<ChassisConnect>& f) {
    f.add("_onGround", &ChassisConnect::_onGround);
}

void ChassisConnect::onContactBegin(const engine::Contact2D& contact) {
    // A part without a parent stands for the whole vehicle.
    _touching.begin(contact, object().parent() ? *object().parent() : object());
    if (contact.otherObject && Terrain2D::isGround(contact.other())) _onGround = true;
}

void ChassisConnect::onContactEnd(const engine::Contact2D& contact) {
    _touching.end(contact);
    if (contact.otherObject && Terrain2D::isGround(contact.other())) _onGround = false;
}

} // namespace game
