#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/AreaEffector2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/RigidBody2D.h"

class b2World;
class b2Body;

namespace engine {

class CollisionFilter2D;
class ContactRecorder2D;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point{0};
    Vec2 normal{0};
    float distance = 0;
};

// The scene's 2D world (scene.system<Physics2D>()). Each physics step, after the components'
// onPhysicsStep: pending attachments and joints are made, script moves reach the bodies, the world
// steps, poses go back to the transforms, then contact and trigger hooks run. The world is never
// locked while game code runs; a mutator reached during the step is applied after it.
class Physics2D : public SceneSystem {
  public:
    explicit Physics2D(Scene& scene);
    ~Physics2D() override;

    Vec2 gravity() const;
    void setGravity(Vec2 g);
    int velocityIterations = 8, positionIterations = 3;
    // Sleeping bodies cost nothing until touched; on by default.
    void setAllowSleeping(bool on);

    // Enabled colliders whose shapes overlap the circle (triggers included); the second form fills
    // `found` (cleared first), for callers asking every step.
    std::vector<Collider2D*> overlapCircle(Vec2 centre, float radius) const;
    void overlapCircle(Vec2 centre, float radius, std::vector<Collider2D*>& found) const;
    // For a collider on a dynamic body: fills `found` with the colliders its shapes overlap now among
    // the pairs Box2D keeps for the body and the bodies jointed to it, which the contact filter lets
    // meet (ignored pairs and layers that do not collide are left out). Much cheaper than a query;
    // the pairs are made at the end of each step, so a collider added since is found from the next
    // step on. False, with `found` empty, for any other body: Box2D keeps no pairs between a
    // kinematic body and static ground, so ask overlapCircle then.
    bool overlapsByContacts(const Collider2D& collider, std::vector<Collider2D*>& found) const;
    // The nearest solid collider along the ray (triggers are passed through); none when the ray
    // starts inside what it would hit.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float maxDistance) const;
    // Also ends a contact already touching (its end hook runs after the next step).
    void ignoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    bool isIgnoringCollision(const Collider2D& a, const Collider2D& b) const;
    // The colliders now under `root` (a rag doll, a vehicle) stop colliding with each other: one new
    // collision group instead of a pair per two colliders, and as cheap to test as the layers.
    void ignoreCollisionsWithin(Object& root);
    // Layers are 0..31; the matrix comes from content/physics.json when the world is made.
    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);
    // The layer's index by its name in content/physics.json, or -1.
    int layerIndex(const std::string& name) const;

    void physicsStep(float dt) override;

    // For the physics components.
    b2World& box2dWorld() { return *world_; }
    b2Body& groundBody() { return *ground_; }
    // True inside Box2D's step; structural changes then wait for `defer`.
    bool locked() const;
    void defer(std::function<void()> change);
    // Right after the step, matches the component's Box2D side to whether it is then active and
    // enabled (its resync()), however often it was switched during the step.
    template <class C> void resyncAfterStep(C& component) {
        Ref<C> self(&component);
        defer([self] {
            if (C* c = self.get()) c->resync();
        });
    }
    // Queued for the next step (joints waiting for their bodies, colliders waiting for a body).
    void requestJoin(Joint2D& joint);
    void requestAttach(Collider2D& collider);
    // Lists the world walks each step; entries drop out once their component lets go of Box2D.
    // A body's entry is kept (in its place) when it lets go and takes Box2D up again before the next
    // step.
    BodyStep2D& addBody(RigidBody2D& body);
    void bodyLetGo(RigidBody2D& body); // the body destroyed its Box2D body
    BodyStep2D* stepOf(const RigidBody2D& body); // null when the body has no entry
    void addCollider(Collider2D& collider);
    void addEffector(AreaEffector2D& effector);
    CollisionFilter2D& filter() { return *filter_; }
    float stepLength() const { return lastDt_; }

  private:
    void attachPending();
    void joinPending();
    void syncColliders();
    void syncBodies(float dt);
    void syncBody(BodyStep2D& step, SyncPass& pass);
    void applyEffectors();
    void writeBack();
    // Whether the body above may have written its pose in this write-back (yes when it is gone).
    bool bodyAboveMayHaveMoved(const BodyStep2D& step);
    void deliverContacts();

    std::unique_ptr<CollisionFilter2D> filter_;
    std::unique_ptr<ContactRecorder2D> contacts_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<std::string> layerNames_;
    std::vector<BodyStep2D> steps_; // every body's step data, parents before children
    bool bodiesUnsorted_ = false;
    uint64_t writeBacks_ = 0; // counts write-backs, so bodies can tell which one moved them
    // Where the scene's change counters stood (transforms, parents, layers): when they have not moved
    // since the last write-back, every body's transform still matches it and the sync has nothing to
    // read. In a resting scene that saves a walk up the parents per body per step.
    struct SceneMarks {
        uint64_t transforms = ~uint64_t(0), tree = 0, layers = 0; // the default matches no scene
        static SceneMarks now();
        bool operator==(const SceneMarks&) const = default;
    };
    SceneMarks afterWriteBack_, atSync_;
    bool quietSync_ = false;  // this step's sync found nothing changed since the last write-back
    uint64_t stillSince_ = 0; // the latest write-back pass before which something may have changed
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Ref<Collider2D>> pendingAttach_;
    std::vector<Ref<Joint2D>> pendingJoin_;
    std::vector<Ref<AreaEffector2D>> effectors_;
    std::vector<b2Body*> pushed_; // one effector's bodies this step; kept for its storage
    std::vector<std::function<void()>> deferred_;
    float lastDt_ = 0.02f;
};

} // namespace engine
