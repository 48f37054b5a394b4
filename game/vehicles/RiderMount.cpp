#include "game/vehicles/RiderMount.h"

#include "engine/physics2d/Physics2D.h"
#include "game/ragdoll/Enemy.h"
#include "game/scenery/Terrain2D.h"

namespace game {

void RiderMount::fields(engine::FieldList<RiderMount>& f) { f.ref("vehicle", &RiderMount::vehicle); }

void RiderMount::onCreate() {
    if (!vehicle) {
        engine::logError(object().path(), ": RiderMount.vehicle: set the vehicle body the rider is held to");
        return;
    }
    // Held like a hanging figure: a hard hit on a segment drops the rider (a vehicle landing on its
    // rider's head must not stay up on it), and the figure, created after its mount, starts dynamic
    // rather than frozen in its pose, which through the welds would pin the vehicle to the spot.
    for (Enemy* figure : object().getAllInChildren<Enemy>()) figure->hang = true;
    for (engine::RigidBody2D* segment : object().getAllInChildren<engine::RigidBody2D>()) {
        engine::Object& held = segment->object();
        held.add<engine::FixedJoint2D>().setConnectedBody(vehicle.get());
        held.add<RiderGrip>().figure = held.getInParent<Enemy>();
    }
}

void RiderGrip::fields(engine::FieldList<RiderGrip>& f) { f.ref("figure", &RiderGrip::figure); }

void RiderGrip::onContactBegin(const engine::Contact2D& contact) {
    if (!figure || !figure->hang || !contact.otherObject || !Terrain2D::isGround(contact.other())) return;
    figure->OffHang();
}

} // namespace game
