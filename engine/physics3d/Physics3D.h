#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics3d/CharacterMover.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Contact3D.h"
#include "engine/physics3d/HingeJoint3D.h"
#include "engine/physics3d/Mesh3D.h"
#include "engine/physics3d/RigidBody3D.h"

class btDiscreteDynamicsWorld;
class btConvexShape;
class btCollisionObject;

namespace engine {

struct RaycastHit3D {
    Ref<Collider3D> collider;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// The scene's 3D world (scene.system<Physics3D>()), stepped with the same fixed step and time
// scale as the 2D one. Each physics step, after the components' onPhysicsStep: bodies, colliders
// and joints switched on or changed since the last step are (re)built, script moves reach the
// bodies, motors are driven, the world steps, poses go back to the transforms, then contact and
// trigger hooks run with both sides checked again before every call.
class Physics3D : public SceneSystem {
  public:
    explicit Physics3D(Scene& scene);
    ~Physics3D() override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // Nearest solid collider along the ray (triggers are skipped).
    std::optional<RaycastHit3D> raycast(Vec3 origin, Vec3 direction, float maxDistance) const;

    void physicsStep(float dt) override;

    // For the physics components.
    struct Sweep {
        Ref<Collider3D> collider;
        float fraction = 1;
        Vec3 point{0};
        Vec3 normal{0};
    };
    // First solid hit of `shape` moved from `from` to `to` (rotation kept), ignoring `self` and
    // surfaces the motion leaves.
    std::optional<Sweep> sweep(const btConvexShape& shape, const Collider3D& self, Vec3 from, Vec3 to,
                               Quat rotation);
    // How far to move `shape` at `at` to leave every solid collider it overlaps (zero when clear).
    Vec3 depenetration(const btConvexShape& shape, const Collider3D& self, Vec3 at, Quat rotation);
    // Makes the Bullet side match the components now (normally done at the start of a step).
    void rebuildIfNeeded();
    // Something switched on, off or changed shape: the Bullet side is dropped now and rebuilt
    // before the next step or query (bodies keep their velocities).
    void markDirty();
    // A collider's object was moved by a script: it follows before the next query or step.
    void syncStatics();
    btDiscreteDynamicsWorld& bulletWorld();
    // Content that cannot work: one log line per component and field ("scene file: object path:
    // field: problem"); the component is left out and the rest of the scene runs.
    void reportContent(const Component& c, const std::string& field, const std::string& problem);
    float stepLength() const { return lastDt_; }

  private:
    struct Impl;
    void teardown();
    void buildBody(RigidBody3D& b);
    void buildOwnCollider(Collider3D& c);
    void buildJoint(HingeJoint3D& j);
    void syncBodies(float dt);
    void writeBack();
    void deliverContacts();
    Collider3D* colliderOf(const btCollisionObject& o, int childIndex) const;
    const btCollisionObject* collisionObjectOf(const Collider3D& c) const;
    std::unique_ptr<Impl> impl_;
    std::set<std::pair<uint64_t, std::string>> reported_;
    Vec3 gravity_{0, -9.81f, 0};
    bool dirty_ = true;
    float lastDt_ = 0.02f;
};

} // namespace engine
