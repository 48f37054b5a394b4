#include "engine/physics2d/BodyStep2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/RigidBody2D.h"

namespace engine {

uint64_t BodyStep2D::chainStamp(SyncPass& pass) {
    refreshParentTransform(pass.tree);
    uint64_t stamp = transform->changeStamp();
    if (parentTransform) {
        if (parentTransform != pass.lastParent) {
            pass.lastParent = parentTransform;
            pass.lastParentChain = parentTransform->chainChangeStamp();
        }
        stamp = std::max(stamp, pass.lastParentChain);
    }
    return stamp;
}

void BodyStep2D::refreshParentTransform(uint64_t tree) {
    if (parentTree == tree) return;
    parentTree = tree;
    Object* parent = component->object().parent();
    parentTransform = parent ? &parent->transform() : nullptr;
}

bool BodyStep2D::sleptThroughStep() const { return !wasAwake && !body->IsAwake(); }

bool BodyStep2D::broken() const {
    const b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
    const float a = body->GetAngle(), w = body->GetAngularVelocity();
    return !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y) &&
             std::isfinite(a) && std::isfinite(w));
}

Quat BodyStep2D::zQuat(float c, float s) {
    if (c > 0) {
        float w = std::sqrt(0.5f * (1 + c));
        return Quat(w, 0, 0, s / (2 * w));
    }
    float z = std::sqrt(0.5f * (1 - c));
    if (s < 0) z = -z;
    return z == 0 ? Quat(0, 0, 0, 1) : Quat(s / (2 * z), 0, 0, z);
}

bool BodyStep2D::writeToTransform(const WriteBackPass& pass) {
    Transform& t = *transform;
    if (!wasAwake && !body->IsAwake() && t.chainChangeStamp() == syncedStamp) return true;
    // A kinematic body that nothing set moving stays where its transform puts it, so it follows an
    // ancestor that moves (a posed figure carried by its root); the next step syncs it from there.
    if (body->GetType() == b2_kinematicBody && !drivenThisStep && body->GetLinearVelocity() == b2Vec2_zero &&
        body->GetAngularVelocity() == 0)
        return !hasBodyAbove || t.chainChangeStamp() == syncedStamp;
    const b2Transform& xf = body->GetTransform();
    b2Vec2 p = xf.p;
    float c = xf.q.c, s = xf.q.s;
    refreshParentTransform(pass.tree);
    if (parentTransform) {
        // World pose through the parent (written just before when it has a body). Its inverse is
        // kept until the parent moves, since most parents (a figure's root) never do; with no body
        // above, only a script can move it, and the pass says whether one may have since the check.
        Transform& pt = *parentTransform;
        if (hasBodyAbove || parentCheckedIn < pass.stillSince) {
            parentCheckedIn = pass.number;
            if (uint64_t stamp = pt.chainChangeStamp(); stamp != parentStamp) {
                parentStamp = stamp;
                glm::mat4 m = pt.worldMatrix();
                parentInverse =
                    glm::inverse(glm::mat3(m[0][0], m[0][1], 0, m[1][0], m[1][1], 0, m[3][0], m[3][1], 1));
                float a = pt.rotationZ() * kDeg2Rad;
                parentCos = std::cos(a);
                parentSin = std::sin(a);
            }
        }
        glm::vec3 local = parentInverse * glm::vec3(p.x, p.y, 1);
        p.Set(local.x, local.y);
        float lc = c * parentCos + s * parentSin, ls = s * parentCos - c * parentSin;
        c = lc;
        s = ls;
    }
    t.setLocalPose(Vec3(p.x, p.y, t.localPosition().z), zQuat(c, s));
    // Just written, so newer than any ancestor's stamp.
    syncedStamp = t.changeStamp();
    return true;
}

} // namespace engine
