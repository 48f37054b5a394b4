#pragma once
#include <cstdint>

#include <glm/mat3x3.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class b2Body;

namespace engine {

class RigidBody2D;
class Transform;

// What the world tells each body in a sync: whether any layer changed since the last sync, the tree
// stamp, and the chain stamp of the last parent asked for (siblings come one after another, and no
// transform moves during the pass).
struct SyncPass {
    bool layersChanged = true;
    uint64_t tree = 0; // Object::treeStamp()
    const Transform* lastParent = nullptr;
    uint64_t lastParentChain = 0;
};

// What the world tells each body in a write-back: the pass's number, and the latest pass before which
// something other than a write-back may have moved a transform or changed the tree (this one, when
// that happened since the last). A parent pose checked in a pass since then still holds, unless a
// body above writes it.
struct WriteBackPass {
    uint64_t number = 0;
    uint64_t stillSince = 0;
    uint64_t tree = 0; // Object::treeStamp()
};

// One body's share of the step, in the world's flat array in pass order: what the sync and the
// write-back read and write of every body each step, so that a plain awake body's passes touch only
// this entry, its Box2D body and its transform, and no handle is looked up per body.
struct BodyStep2D {
    Handle owner; // the RigidBody2D this entry belongs to, also once it is gone
    // Set while the component holds its Box2D body. The component clears it when it lets go of the
    // body, which it always does before it can be destroyed, so `component` is read only while this
    // is set.
    b2Body* body = nullptr;
    RigidBody2D* component = nullptr;
    Transform* transform = nullptr;       // the component's object's
    Transform* parentTransform = nullptr; // the parent object's, looked up again when the tree changes
    uint64_t parentTree = ~uint64_t(0);   // Object::treeStamp() when parentTransform was looked up
    uint64_t syncedStamp = 0;             // the transform's chain stamp the body last matched
    uint64_t parentStamp = ~uint64_t(0);  // the parent's chain stamp parentInverse was made from
    uint64_t parentCheckedIn = 0;         // the write-back pass that last compared parentStamp
    uint64_t movedInStep = 0;             // the last write-back that passed this body's pose on
    float parentCos = 1, parentSin = 0;
    glm::mat3 parentInverse{1};
    bool wasAwake = false;
    bool hasBodyAbove = false;
    bool drivenThisStep = false; // moved by movePosition or moveRotation during the last step
    // The component has something to do before or after the step beyond noting whether the body is
    // awake (a move target, a horizontal lock, a sweep); otherwise the passes leave it alone.
    bool componentWork = false;

    // The transform's chain stamp, the parent's part shared with the siblings just before.
    uint64_t chainStamp(SyncPass& pass);
    // Looks the parent's transform up again when the tree changed since the last look.
    void refreshParentTransform(uint64_t tree);
    // Asleep when the step began and still: nothing of the component's finishing applies.
    bool sleptThroughStep() const;
    // After a step: whether the body's pose or motion stopped being finite.
    bool broken() const;
    // Writes the body pose to the transform when it moved (or an ancestor body did). False when the
    // transform is left behind its parents' latest move (a resting kinematic body under a moving
    // one), so the next step must sync it.
    bool writeToTransform(const WriteBackPass& pass);
    // The z quaternion of the angle whose cosine and sine are c and s, without trigonometry.
    static Quat zQuat(float cosine, float sine);
};

} // namespace engine
