#pragma once
// The Bullet side of the 3D components; only the physics3d sources include this.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/HingeJoint3D.h"
#include "engine/physics3d/RigidBody3D.h"

namespace engine {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

// Collision objects carry the handle of the component that owns them.
inline void tagOwner(btCollisionObject& o, Handle h) {
    o.setUserIndex(int(h.index));
    o.setUserIndex2(int(h.generation));
}
inline Handle ownerOf(const btCollisionObject& o) {
    return Handle{uint32_t(o.getUserIndex()), uint32_t(o.getUserIndex2())};
}

struct RigidBody3D::State {
    btDiscreteDynamicsWorld* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Ref<Collider3D>> children; // by compound child index
    std::unique_ptr<btRigidBody> body;
    uint64_t syncedStamp = 0;
    bool hasMoveTarget = false;
    Vec3 moveTarget{0};
    bool hasRotationTarget = false;
    Quat rotationTarget{1, 0, 0, 0};
    bool driven = false; // a kinematic body moved toward a target this step
    float maxSpin = 7;   // rad/s, read by the world before it moves the body
    ~State() {
        if (world && body) world->removeRigidBody(body.get());
    }
};

// Caps each body's spin after the solver and before the pose moves: a huge torque or impulse then
// turns the body at the cap instead of tunnelling it through what it touches.
class SpinCappedWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    static void cap(btRigidBody& body) {
        // The body's user pointer is its state's maxSpin.
        auto* maxSpin = static_cast<const float*>(body.getUserPointer());
        if (!maxSpin || *maxSpin < 0) return;
        btVector3 w = body.getAngularVelocity();
        btScalar len = w.length();
        if (len > *maxSpin) body.setAngularVelocity(w * (*maxSpin / len));
    }

  protected:
    void integrateTransforms(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) cap(*m_nonStaticRigidBodies[i]);
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }
};

struct Collider3D::State {
    btDiscreteDynamicsWorld* world = nullptr;
    std::unique_ptr<btCollisionShape> shape; // own object only; a body's child shapes live with it
    std::unique_ptr<btCollisionObject> object;
    uint64_t syncedStamp = 0;
    ~State() {
        if (world && object) world->removeCollisionObject(object.get());
    }
};

struct HingeJoint3D::State {
    btDiscreteDynamicsWorld* world = nullptr;
    std::unique_ptr<btHingeConstraint> hinge;
    ~State() {
        if (world && hinge) world->removeConstraint(hinge.get());
    }
};

} // namespace engine
