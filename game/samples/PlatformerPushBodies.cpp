/*
 * Answers the character mover's hits by overwriting the velocity of the body that was hit, after
 * the body, its layer, the direction of the move and the controller have passed their checks.
 */
#include "game/samples/PlatformerPushBodies.h"

#include <algorithm>

#include "engine/physics3d/RigidBody3D.h"
#include "game/samples/PlatformerController.h"

namespace game {

void PlatformerPushBodies::fields(engine::FieldList<PlatformerPushBodies>& f) {
    f.add("pushPower", &PlatformerPushBodies::pushPower)
        .add("pushLayers", &PlatformerPushBodies::pushLayers)
        .ref("controller", &PlatformerPushBodies::controller);
}

void PlatformerPushBodies::onStart() { controller = get<PlatformerController>(); }

void PlatformerPushBodies::onMoverHit(const engine::MoverHit& hit) {
    engine::RigidBody3D* body = hit.body.get();
    if (!body || body->isKinematic()) return;
    if (!(pushLayers & (1u << unsigned(body->object().layer())))) return;
    const engine::Vec3 v = hit.moveDirection;
    if (v.y < -0.3f) return; // a body below the character is stood on, not pushed
    const PlatformerController* c = controller.get();
    if (!c) return;
    const float speed = std::min(c->GetSpeed(), c->movement.walkSpeed);
    // Replaces the old velocity, its vertical part included: at speed 10, walkSpeed 3 and
    // pushPower 0.5, a level move of unit length gives 1.5.
    body->setVelocity(engine::Vec3(v.x, 0, v.z) * pushPower * speed);
}

} // namespace game
