#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/physics2d/RigidBody2D.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Physics2D;

// motorSpeed in deg/s (a slider's in units/s); for SliderJoint2D maxMotorTorque is the max force.
// Content: {"motorSpeed": s, "maxMotorTorque": t} (also "speed", "torque").
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
    static void fields(ValueFields<JointMotor2D>& f);
};
// angle: the suspension axis in world degrees when the joint is made.
struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2;
    float angle = 90;
    static void fields(ValueFields<JointSuspension2D>& f);
};

// Joins the body on this object to connectedBody (none = the world). The Box2D joint exists while
// the component is enabled and both bodies exist; it is made before the next step. Switching the
// component off keeps it and drops the Box2D joint; removing it drops both.
class Joint2D : public Component {
  public:
    static void fields(FieldList<Joint2D>& f);

    RigidBody2D* attachedBody() const;
    RigidBody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(RigidBody2D* body);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    // In this object's space.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a);
    // In the connected body's object space (world space when joined to the world).
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool on) { autoConfigureConnectedAnchor_ = on; }
    // Whether the Box2D joint exists now.
    bool isJoined() const { return joint_ != nullptr; }
    // What the joint applied to this body during the last step (zero when not joined).
    Vec2 reactionForce() const;
    float reactionTorque() const;

    void onEnable() override;
    void onDisable() override;

    b2Joint* box2dJoint() const { return joint_; }

  protected:
    // Both bodies and the world-space anchor the joint is made at.
    struct Frame {
        b2Body* self;
        b2Body* other;
        Vec2 worldAnchor;
        Vec2 otherWorldAnchor;
    };
    virtual b2Joint* makeJoint(b2World& world, const Frame& frame) = 0;
    // Pushes changed fields to the live joint; recreates it by default.
    virtual void applyLive() { rebuild(); }
    void rebuild();
    Physics2D* world() const;
    b2Joint* joint_ = nullptr;

  private:
    friend class Physics2D;
    friend class RigidBody2D;
    // Makes the Box2D joint when both bodies exist; false while it must wait for one.
    bool tryJoin();
    void unjoin();
    // A body took the Box2D joint with it.
    void forgetJoint() { joint_ = nullptr; }
    // Makes or drops the Box2D joint to match whether the component is enabled.
    void resync();
    // The connected body was destroyed: nothing to wait for.
    bool connectionLost() const { return connectedBody_.handle() && !connectedBody_; }

    Ref<RigidBody2D> connectedBody_;
    bool enableCollision_ = false;
    Vec2 anchor_{0, 0};
    Vec2 connectedAnchor_{0, 0};
    bool autoConfigureConnectedAnchor_ = true;
};

// The joints with a motor: hinge, wheel and slider.
class MotorJoint2D : public Joint2D {
  public:
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    JointMotor2D motor() const { return motor_; }
    // Switches the motor on.
    void setMotor(JointMotor2D m);

  protected:
    // "useMotor" and "motor"; loading a motor does not switch it on, only setMotor does.
    template <class J> static void motorFields(FieldList<J>& f);
    void loadMotor(JointMotor2D m);
    bool useMotor_ = false;
    JointMotor2D motor_;
};

// A motor and a range the joint stays within while useLimits is on; either bound may be the larger.
class RangedJoint2D : public MotorJoint2D {
  public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    void setLimits(float lower, float upper);

  protected:
    template <class J> static void limitFields(FieldList<J>& f, const char* lowerName, const char* upperName);
    float rangeLow() const;
    float rangeHigh() const;
    bool useLimits_ = false;
    float lower_ = 0;
    float upper_ = 0;
};

// Angles and speeds are of this body relative to the connected body (or the world), counter-clockwise
// positive, measured from the pose when the joint was made. Limits are in degrees.
class HingeJoint2D : public RangedJoint2D {
  public:
    static void fields(FieldList<HingeJoint2D>& f);
    float lowerAngle() const { return lower_; }
    float upperAngle() const { return upper_; }
    float jointAngle() const; // deg
    float jointSpeed() const; // deg/s

  protected:
    b2Joint* makeJoint(b2World& world, const Frame& frame) override;
    void applyLive() override;
};

// On the chassis, connected to the wheel: speeds are of the wheel relative to this body. A negative
// motor speed turns the wheel clockwise: drives toward +x.
class WheelJoint2D : public MotorJoint2D {
  public:
    static void fields(FieldList<WheelJoint2D>& f);
    JointSuspension2D suspension() const { return suspension_; }
    void setSuspension(JointSuspension2D s);
    float jointSpeed() const; // deg/s

  protected:
    b2Joint* makeJoint(b2World& world, const Frame& frame) override;
    void applyLive() override;

  private:
    JointSuspension2D suspension_;
};

// Translation of this body relative to the connected body along `angle` (world degrees at creation).
class SliderJoint2D : public RangedJoint2D {
  public:
    static void fields(FieldList<SliderJoint2D>& f);
    float angle() const { return angle_; }
    void setAngle(float deg);
    float lowerTranslation() const { return lower_; }
    float upperTranslation() const { return upper_; }
    float jointTranslation() const;
    float jointSpeed() const; // units/s

  protected:
    b2Joint* makeJoint(b2World& world, const Frame& frame) override;
    void applyLive() override;

  private:
    float angle_ = 0;
};

// A weld; frequency 0 is rigid, above 0 the angle springs back at that frequency.
class FixedJoint2D : public Joint2D {
  public:
    static void fields(FieldList<FixedJoint2D>& f);
    float dampingRatio() const { return dampingRatio_; }
    float frequency() const { return frequency_; }
    void setSpring(float frequency, float dampingRatio);

  protected:
    b2Joint* makeJoint(b2World& world, const Frame& frame) override;

  private:
    float dampingRatio_ = 0;
    float frequency_ = 0;
};

// Keeps the anchors `distance` apart; with maxDistanceOnly at most that far (a rope).
class DistanceJoint2D : public Joint2D {
  public:
    static void fields(FieldList<DistanceJoint2D>& f);
    float distance() const { return distance_; }
    void setDistance(float d);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void setAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void setMaxDistanceOnly(bool on);

  protected:
    b2Joint* makeJoint(b2World& world, const Frame& frame) override;
    void applyLive() override;

  private:
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

} // namespace engine
