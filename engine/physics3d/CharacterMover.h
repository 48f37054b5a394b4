#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine {

class CapsuleCollider3D;
class Collider3D;
class RigidBody3D;

// Which sides of the capsule the last move touched; a bit set.
enum CollisionFlags3D : uint32_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

// One collider met during a move. A move runs in three parts (up, along, down), and
// `moveDirection` is the unit direction of the part that met it: (0, -1, 0) for the ground found
// when settling, the horizontal direction for a wall. `point` and `normal` are world space; the
// normal points out of the surface toward the capsule.
struct MoverHit {
    Ref<Collider3D> collider;
    Ref<Object> object;
    Ref<RigidBody3D> body; // empty when the collider is static
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 moveDirection{0};
    float moveLength = 0; // length of that part of the move
};

// Components on the mover's object that want the hits of each move implement this; they are called
// in the order of the hits, after the move has finished and before move() returns.
class MoverHitReceiver {
  public:
    virtual ~MoverHitReceiver() = default;
    virtual void onMoverHit(const MoverHit& hit) = 0;
};

// A kinematic character: the CapsuleCollider3D on the same object (upright, direction y) moved by
// an offset. It slides along what it meets, climbs ledges up to stepOffset, stands on slopes up to
// slopeLimit and slides down steeper ones. The capsule is solid to bodies but never pushed by them.
class CharacterMover : public Component {
  public:
    static void fields(FieldList<CharacterMover>& f);

    float slopeLimit = 45;       // degrees from level
    float stepOffset = 0.3f;     // tallest ledge climbed while walking
    float skinWidth = 0.02f;     // gap kept to surfaces
    float minMoveDistance = 0;   // shorter moves do nothing

    // Moves the object's transform; returns the sides touched (also collisionFlags()).
    uint32_t move(Vec3 offset);
    uint32_t collisionFlags() const { return flags_; }
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    // Distance covered by the last move over the frame's time (world units per second).
    Vec3 velocity() const { return velocity_; }
    const std::vector<MoverHit>& hits() const { return hits_; }
    // The capsule on this object, if there is a usable one.
    CapsuleCollider3D* capsule() const;

    // Says once, before the first frame, when there is no capsule to move.
    void onStart() override;

  private:
    void reportMissingCapsule();
    uint32_t flags_ = CollisionNone;
    Vec3 velocity_{0};
    std::vector<MoverHit> hits_;
};

} // namespace engine
