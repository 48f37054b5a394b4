#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/physics2d/BodyStep2D.h"
#include "engine/physics2d/ContinuousGuard2D.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

// Force: acts during the next physics step only. Impulse: changes the velocity at once.
enum class ForceMode { Force, Impulse };

// A simulated body. Colliders on this object and below it (down to the next body) attach to it.
// The body exists while the component is enabled in an active object; its pose is written back to
// the transform after every step, and a script that moves the transform teleports the body.
class RigidBody2D : public Component {
  public:
    static void fields(FieldList<RigidBody2D>& f);

    // What reaches Box2D stays within these; a setter given a non-finite or larger value logs once per
    // body and keeps the value it had. Far beyond anything the game moves, well inside float.
    static constexpr float kMaxMass = 1e6f;
    static constexpr float kMaxSpeed = 1e4f;      // m/s
    static constexpr float kMaxSpin = 1e6f;       // deg/s
    static constexpr float kMaxForce = 1e9f;      // N or N s
    static constexpr float kMaxCoordinate = 1e6f; // m from the origin

    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    // Total mass; the colliders' densities only decide how it is spread. 0 or less: mass from densities.
    float mass() const { return mass_; }
    void setMass(float m);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const; // deg/s
    void setAngularVelocity(float degPerSec);
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);
    // Reaches the target during the next step, through velocity, so contacts on the way still push.
    void movePosition(Vec2 worldTarget);
    // The target a movePosition call set that no step has reached yet: a caller that moves the body
    // every frame builds on it, since frames without a step would otherwise lose their share.
    std::optional<Vec2> pendingMoveTarget() const;
    void moveRotation(float degrees);
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);
    // Horizontal lock: x stays put while the body still falls and turns.
    void setFreezePositionX(bool on);
    bool freezePositionX() const { return freezePositionX_; }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    // Swept against the world each step so it cannot pass through thin geometry (see docs/physics.md).
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);
    bool isAwake() const;
    void wakeUp();
    // Body pose (world); the transform's until the body exists.
    Vec2 position() const;
    float rotation() const;

    void onEnable() override;
    void onDisable() override;

    // For the world and its helpers.
    b2Body* box2dBody() const { return body_; }

  private:
    friend class Physics2D;
    friend class Collider2D;
    // True (after one log line per body) when `value` is not finite or beyond `limit`.
    bool refused(const char* what, float value, float limit);
    bool refused(const char* what, Vec2 value, float limit);
    // A body whose pose or motion stopped being finite after a step leaves the world before it spreads.
    void dropBroken();
    Physics2D* world() const;
    // Makes or drops the Box2D body to match whether the component is enabled.
    void resync();
    void createBody();
    void destroyBody();
    // Refilters the colliders on this object when its layer changed since the last sync.
    void syncLayer();
    // Puts the body at the transform's pose, a script having moved it (the chain stamp moved on).
    void teleportToTransform(BodyStep2D& step, uint64_t stamp);
    // Move targets, the horizontal lock and the sweep, before and after the step; the world calls
    // these only while `step.componentWork` says there is such work.
    void prepareStep(BodyStep2D& step, float dt, Vec2 gravity);
    // A swept body faster than Box2D lets a body travel in one step covers the excess by a jump
    // along the path the sweep found clear.
    void carryPastTravelLimit(float dt, Vec2 gravity);
    void finishStep(BodyStep2D& step);
    bool hasStepWork() const;
    // Tells the world's entry after a setter that may start or end such work.
    void noteStepWork();
    // The nearest ancestor with a body, which can move this transform by writing its own.
    void findBodyAbove(BodyStep2D& step);
    void applyMass();
    void refreshBodyType();
    int depth() const;
    std::vector<Collider2D*> collidersOnBody() const;

    b2Body* body_ = nullptr;
    uint32_t stepSlot_ = 0; // this body's entry in the world's step data, while its handle is there
    SweptAway sweptAway_;
    bool hasMoveTarget_ = false;
    bool hasRotationTarget_ = false;
    bool movedLinear_ = false;
    bool movedAngular_ = false;
    bool freezePositionX_ = false;
    bool continuous_ = false;

    bool isKinematic_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    Vec2 velocity_{0, 0};
    float angularVelocity_ = 0;

    Vec3 syncedScale_{1, 1, 1};
    int syncedLayer_ = 0;
    Vec2 moveTarget_{0, 0};
    float rotationTarget_ = 0;
    Ref<RigidBody2D> bodyAbove_;
    float lockedX_ = 0;
    bool warned_ = false;
};

} // namespace engine
