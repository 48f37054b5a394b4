#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/physics2d/ContinuousGuard2D.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

// Force: acts during the next physics step only. Impulse: changes the velocity at once.
enum class ForceMode { Force, Impulse };

// What the world tells each body in a write-back: the pass's number, and the latest pass before which
// something other than a write-back may have moved a transform or changed the tree (this one, when
// that happened since the last). A parent pose checked in a pass since then still holds, unless a
// body above writes it.
// What the world tells each body in a sync: whether any layer changed since the last sync, the tree
// stamp, and the chain stamp of the last parent asked for (siblings come one after another, and no
// transform moves during the pass).
struct SyncPass {
    bool layersChanged = true;
    uint64_t tree = 0; // Object::treeStamp()
    const Transform* lastParent = nullptr;
    uint64_t lastParentChain = 0;
};

struct WriteBackPass {
    uint64_t number = 0;
    uint64_t stillSince = 0;
    uint64_t tree = 0; // Object::treeStamp()
};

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
    // This object's transform while the body exists, else null (no object lookup on the way).
    const Transform* cachedTransform() const { return body_ ? ownTransform_ : nullptr; }

  private:
    friend class Physics2D;
    friend class Collider2D;
    // True (after one log line per body) when `value` is not finite or beyond `limit`.
    bool refused(const char* what, float value, float limit);
    bool refused(const char* what, Vec2 value, float limit);
    // After a step: a body whose pose or motion is no longer finite leaves the world before it spreads.
    bool dropIfBroken();
    Physics2D* world() const;
    // Makes or drops the Box2D body to match whether the component is enabled.
    void resync();
    void createBody();
    void destroyBody();
    // Puts the body at the transform's pose when a script moved it since the last sync.
    void syncFromTransform(SyncPass& pass);
    // Looks the parent's transform up again when the tree changed since the last look.
    void refreshParentTransform(uint64_t tree);
    void prepareStep(float dt, Vec2 gravity);
    // A swept body faster than Box2D lets a body travel in one step covers the excess by a jump
    // along the path the sweep found clear.
    void carryPastTravelLimit(float dt, Vec2 gravity);
    void finishStep();
    // Asleep when the step began and still: nothing of finishStep's applies.
    bool sleptThroughStep() const { return !wasAwake_ && !isAwake(); }
    // The nearest ancestor with a body, which can move this transform by writing its own.
    void findBodyAbove();
    // Whether that ancestor may have written its pose in write-back `step` (yes when it is gone).
    bool bodyAboveMayHaveMoved(uint64_t step) const;
    // Writes the body pose to the transform when it moved (or an ancestor body did). False when the
    // transform is left behind its parents' latest move (a resting kinematic body under a moving
    // one), so the next step must sync it.
    bool writeToTransform(const WriteBackPass& pass);
    static Quat zQuat(float cosine, float sine);
    void applyMass();
    void refreshBodyType();
    int depth() const;
    std::vector<Collider2D*> collidersOnBody() const;

    // What the step's passes read and write of every body, together and first, so a pass over 2000
    // bodies touches as few cache lines of each as it can.
    b2Body* body_ = nullptr;
    Transform* ownTransform_ = nullptr; // this object's; set with the body
    Transform* parentTransform_ = nullptr; // the parent object's, looked up again when the tree changes
    uint64_t parentTree_ = ~uint64_t(0);   // Object::treeStamp() when parentTransform_ was looked up
    uint64_t syncedStamp_ = 0;
    uint64_t parentStamp_ = ~uint64_t(0);
    uint64_t parentCheckedIn_ = 0; // the write-back pass that last compared parentStamp_
    uint64_t movedInStep_ = 0;     // the last write-back that passed this body's pose on
    float parentCos_ = 1, parentSin_ = 0;
    glm::mat3 parentInverse_{1};
    SweptAway sweptAway_;
    bool wasAwake_ = false;
    bool hasBodyAbove_ = false;
    bool drivenThisStep_ = false; // moved by movePosition or moveRotation during the last step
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
    bool registered_ = false;
    bool warned_ = false;
};

} // namespace engine
