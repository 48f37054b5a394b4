/*
 * Reads the settings of live Box2D objects back into definitions from which equal ones can be
 * made. The body and fixture helpers only return a definition, while the joint helper creates the
 * joint itself. Bodies have to be created in the target world first, since fixtures and joints are
 * attached to them.
 */
#pragma once
// Copying a Box2D world's pieces into another world, for benchmarks that step the engine's world
// and a plain Box2D copy of it side by side. Header only: every bench/*.cpp is a program of its own.
#include <box2d/box2d.h>

namespace bench {

// Mass is not part of a body definition: Box2D works it out from the densities as fixtures are
// added. User data is not carried over, so the copy's body does not point back at the engine's
// objects.
inline b2BodyDef bodyDefOf(const b2Body& b) {
    b2BodyDef d;
    d.type = b.GetType();
    d.position = b.GetPosition();
    d.angle = b.GetAngle();
    d.linearVelocity = b.GetLinearVelocity();
    d.angularVelocity = b.GetAngularVelocity();
    d.linearDamping = b.GetLinearDamping();
    d.angularDamping = b.GetAngularDamping();
    d.allowSleep = b.IsSleepingAllowed();
    d.awake = b.IsAwake();
    d.fixedRotation = b.IsFixedRotation();
    d.bullet = b.IsBullet();
    d.enabled = b.IsEnabled();
    d.gravityScale = b.GetGravityScale();
    return d;
}

// The fixture's shape and material, its filter and user data as they are.
inline b2FixtureDef fixtureDefOf(b2Fixture& f) {
    b2FixtureDef d;
    // Points at the source fixture's own shape. CreateFixture clones it, so the source must live
    // until that call, and afterwards the two worlds share no shape.
    d.shape = f.GetShape();
    d.friction = f.GetFriction();
    d.restitution = f.GetRestitution();
    d.restitutionThreshold = f.GetRestitutionThreshold();
    d.density = f.GetDensity();
    d.isSensor = f.IsSensor();
    d.filter = f.GetFilterData();
    d.userData = f.GetUserData();
    return d;
}

// The joint between `a` and `b` of the other world; false, making nothing, for a kind not copied.
inline bool copyJoint(b2Joint& j, b2Body* a, b2Body* b, b2World& to) {
    // Fills in what all joint kinds share. Anchors and reference angles come from the source joint
    // and not from Initialize(), which would take the present pose as the rest pose. With bodies
    // 0.3 rad apart, reference 0 and upper limit 0.5, 0.2 rad of travel is left; Initialize()
    // would set the reference to 0.3 and allow 0.5 more.
    auto make = [&](auto& d) {
        d.bodyA = a;
        d.bodyB = b;
        d.collideConnected = j.GetCollideConnected();
        // CreateJoint copies the definition, so a local one will do. The new joint starts with no
        // stored impulses, unlike a source that has already been stepped.
        to.CreateJoint(&d);
        return true;
    };
    // The type tag names the concrete class, which is what the static casts below rely on.
    switch (j.GetType()) {
    case e_revoluteJoint: {
        auto& r = static_cast<b2RevoluteJoint&>(j);
        b2RevoluteJointDef d;
        d.localAnchorA = r.GetLocalAnchorA();
        d.localAnchorB = r.GetLocalAnchorB();
        d.referenceAngle = r.GetReferenceAngle();
        d.enableLimit = r.IsLimitEnabled();
        d.lowerAngle = r.GetLowerLimit();
        d.upperAngle = r.GetUpperLimit();
        d.enableMotor = r.IsMotorEnabled();
        d.motorSpeed = r.GetMotorSpeed();
        d.maxMotorTorque = r.GetMaxMotorTorque();
        return make(d);
    }
    case e_wheelJoint: {
        auto& w = static_cast<b2WheelJoint&>(j);
        b2WheelJointDef d;
        d.localAnchorA = w.GetLocalAnchorA();
        d.localAnchorB = w.GetLocalAnchorB();
        d.localAxisA = w.GetLocalAxisA();
        d.enableLimit = w.IsLimitEnabled();
        d.lowerTranslation = w.GetLowerLimit();
        d.upperTranslation = w.GetUpperLimit();
        d.enableMotor = w.IsMotorEnabled();
        d.motorSpeed = w.GetMotorSpeed();
        d.maxMotorTorque = w.GetMaxMotorTorque();
        // Stiffness and damping are copied as stored, with no conversion from a frequency and
        // damping ratio.
        d.stiffness = w.GetStiffness();
        d.damping = w.GetDamping();
        return make(d);
    }
    case e_weldJoint: {
        auto& w = static_cast<b2WeldJoint&>(j);
        b2WeldJointDef d;
        d.localAnchorA = w.GetLocalAnchorA();
        d.localAnchorB = w.GetLocalAnchorB();
        d.referenceAngle = w.GetReferenceAngle();
        d.stiffness = w.GetStiffness();
        d.damping = w.GetDamping();
        return make(d);
    }
    case e_prismaticJoint: {
        auto& p = static_cast<b2PrismaticJoint&>(j);
        b2PrismaticJointDef d;
        d.localAnchorA = p.GetLocalAnchorA();
        d.localAnchorB = p.GetLocalAnchorB();
        d.localAxisA = p.GetLocalAxisA();
        d.referenceAngle = p.GetReferenceAngle();
        d.enableLimit = p.IsLimitEnabled();
        d.lowerTranslation = p.GetLowerLimit();
        d.upperTranslation = p.GetUpperLimit();
        d.enableMotor = p.IsMotorEnabled();
        d.motorSpeed = p.GetMotorSpeed();
        d.maxMotorForce = p.GetMaxMotorForce();
        return make(d);
    }
    case e_distanceJoint: {
        auto& s = static_cast<b2DistanceJoint&>(j);
        b2DistanceJointDef d;
        d.localAnchorA = s.GetLocalAnchorA();
        d.localAnchorB = s.GetLocalAnchorB();
        // All three lengths matter: by default the range runs from 0 to b2_maxFloat, so a rigid
        // rod copied without its limits would go slack.
        d.length = s.GetLength();
        d.minLength = s.GetMinLength();
        d.maxLength = s.GetMaxLength();
        d.stiffness = s.GetStiffness();
        d.damping = s.GetDamping();
        return make(d);
    }
    default:
        // Pulley, gear and mouse joints, among others, end here; the result lets the caller notice
        // that the copy lacks a joint.
        return false;
    }
}

} // namespace bench
