#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/physics3d/RigidBody3D.h"

class btHingeConstraint;

namespace engine {

class Physics3D;

// targetVelocity in deg/s; force is the largest torque the motor may use (N m). With freeSpin the
// motor only drives: it never brakes a joint already turning faster than the target that way.
struct JointMotor3D {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
};
// Degrees from the pose the joint was made in.
struct JointLimits3D {
    float min = 0;
    float max = 0;
};

// Content: {"targetVelocity": v, "force": f, "freeSpin": b}.
template <> struct FieldTraits<JointMotor3D> {
    static void load(const Json& j, JointMotor3D& v, LoadContext& c);
    static Json save(const JointMotor3D& v);
    static void remap(JointMotor3D&, const CopyContext&) {}
};
// Content: {"min": a, "max": b}.
template <> struct FieldTraits<JointLimits3D> {
    static void load(const Json& j, JointLimits3D& v, LoadContext& c);
    static Json save(const JointLimits3D& v);
    static void remap(JointLimits3D&, const CopyContext&) {}
};

// Joins the body on this object to connectedBody (none = the world) about `axis` through `anchor`
// (both in this object's space). Angle and speed are of this body relative to the connected one,
// counter-clockwise about the axis. The Bullet joint exists while the component is enabled and both
// bodies exist. Unlike the 2D joints, writing the motor does not switch it on: useMotor does.
class HingeJoint3D : public Component {
  public:
    static void fields(FieldList<HingeJoint3D>& f);
    HingeJoint3D();
    ~HingeJoint3D() override;

    RigidBody3D* attachedBody() const;
    RigidBody3D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(RigidBody3D* body);
    Vec3 anchor() const { return anchor_; }
    void setAnchor(Vec3 a);
    Vec3 axis() const { return axis_; }
    void setAxis(Vec3 a);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on) { useMotor_ = on; }
    JointMotor3D motor() const { return motor_; }
    void setMotor(JointMotor3D m) { motor_ = m; }
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    JointLimits3D limits() const { return limits_; }
    void setLimits(JointLimits3D l);

    float angle() const;    // deg
    float velocity() const; // deg/s
    bool isJoined() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Physics3D;
    struct State;
    Physics3D* world() const;
    void changed();
    // Once per step before the solver: the motor as the fields say, free spin included.
    void driveMotor(float dt);

    Ref<RigidBody3D> connectedBody_;
    Vec3 anchor_{0};
    Vec3 axis_{0, 0, 1};
    bool enableCollision_ = false;
    bool useMotor_ = false;
    JointMotor3D motor_;
    bool useLimits_ = false;
    JointLimits3D limits_;
    std::unique_ptr<State> state_;
};

} // namespace engine
