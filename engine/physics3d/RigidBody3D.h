#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Physics3D;

// Force: mass-scaled and spread over the next step. Impulse: mass-scaled, at once.
// Acceleration: like Force, ignoring mass. VelocityChange: like Impulse, ignoring mass.
enum class ForceMode3D { Force, Impulse, Acceleration, VelocityChange };

// A simulated 3D body. Colliders on this object and below it (down to the next body) are its shape.
// The Bullet body exists while the component is enabled in an active object; the world makes it
// before the next step. Its pose is written back to the transform after every step, and a script
// that moves the transform teleports the body.
//
// Angular quantities at this surface are degrees: angular velocity in deg/s, and the torque modes
// that ignore mass (Acceleration, VelocityChange) in deg/s^2 and deg/s. Torques proper are N m.
class RigidBody3D : public Component {
  public:
    static void fields(FieldList<RigidBody3D>& f);
    RigidBody3D();
    ~RigidBody3D() override;

    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    float mass() const { return mass_; }
    void setMass(float m);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    // In this object's space. The colliders' own centres do not move it.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;
    // Spin is clamped to this after every step (deg/s), which keeps huge torques sane.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float degPerSec);
    // Per-axis locks in world axes.
    void setFreezePosition(bool x, bool y, bool z);
    void setFreezeRotation(bool x, bool y, bool z);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const; // world, deg/s
    void setAngularVelocity(Vec3 degPerSec);
    // Velocity of a world point fixed to the body.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    void addForce(Vec3 force, ForceMode3D mode = ForceMode3D::Force);
    void addRelativeForce(Vec3 localForce, ForceMode3D mode = ForceMode3D::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode3D mode = ForceMode3D::Force);
    void addTorque(Vec3 torque, ForceMode3D mode = ForceMode3D::Force);
    // About the body's own axes.
    void addRelativeTorque(Vec3 localTorque, ForceMode3D mode = ForceMode3D::Force);

    // Kinematic bodies: reach the pose at the next step, with the velocity that takes, so bodies
    // resting on them are carried. Dynamic bodies: the same as setting the transform.
    void movePosition(Vec3 worldTarget);
    void moveRotation(Quat worldTarget);
    Vec3 position() const;
    Quat rotation() const;
    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the world and the joints.
    btRigidBody* bulletBody() const;

  private:
    friend class Physics3D;
    struct State;
    Physics3D* world() const;
    void changed();

    bool isKinematic_ = false;
    float mass_ = 1;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec3 centerOfMass_{0};
    float maxAngularVelocity_ = 7 * kRad2Deg;
    bool freezePosition_[3] = {false, false, false};
    bool freezeRotation_[3] = {false, false, false};
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0}; // deg/s
    std::unique_ptr<State> state_; // the Bullet side, owned here, made and dropped by the world
};

} // namespace engine
