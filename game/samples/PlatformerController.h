#pragma once
#include "engine/runtime/Engine.h"
#include "engine/physics3d/CharacterMover.h"
#include "game/samples/PlatformerRecords.h"

namespace game {

// A jump-and-run character on the 3D character mover of its object: the raw "Horizontal" axis
// runs it ("Fire1" held walks), "Jump" jumps higher the longer it is held, a press just before
// landing still jumps, and platforms it stands on carry it. It applies its own gravity and keeps
// the character on the plane z = 0. Take-off, apex and landing are announced to the components of
// its object as the messages "DidJump", "DidJumpReachApex" and "DidLand".
class PlatformerController : public engine::Component, public engine::MoverHitReceiver {
  public:
    bool canControl = true; // false: the axis reads 0 and the buttons released
    PlatformerControllerMovement movement;
    PlatformerControllerJumping jump;
    engine::Ref<engine::CharacterMover> controller;  // the mover on this object, found when created
    engine::Ref<engine::Transform> activePlatform;   // stood on during the last move
    engine::Vec3 activeLocalPlatformPoint{0, 0, 0};  // the character in the platform's space then
    engine::Vec3 activeGlobalPlatformPoint{0, 0, 0}; // and in the world
    engine::Vec3 lastPlatformVelocity{0, 0, 0};      // measured this frame, units per second
    engine::Vec3 lastPosition{0, 0, 0};              // before this frame's move

    static void fields(engine::FieldList<PlatformerController>& f);

    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onMoverHit(const engine::MoverHit& hit) override;

    void Spawn();
    void OnDeath() { Spawn(); }
    float GetSpeed() const { return movement.speed; }
    engine::Vec3 GetVelocity() const { return movement.velocity; }
    bool IsMoving() const { return movement.isMoving; }
    bool IsJumping() const { return jump.jumping; }
    bool IsTouchingCeiling() const { return movement.collisionFlags.has(engine::CollisionAbove); }
    engine::Vec3 GetDirection() const { return movement.direction; }
    float GetHangTime() const { return movement.hangTime; }
    void SetControllable(bool on) { canControl = on; }
    float CalculateJumpVerticalSpeed(float targetHeight) const;
    // Handler of its own "DidJump": the jump is under way and the press used up.
    void DidJump();

  private:
    bool grounded() const;
    float now() const;
    void updateDirection(float dt);
    void applyGravity(float dt);
    void tryJump();
    void carryByPlatform(float dt);
    void turn(float dt);
};

} // namespace game
