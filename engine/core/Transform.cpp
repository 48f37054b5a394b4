/*
 * Derives world poses from each transform's local position, rotation and scale by walking up the
 * parent chain on every call. No world value is cached, so a read costs one step per ancestor and
 * sees a parent's latest change. World setters convert into the parent's space and then go through
 * the local setters, which stamp the change from a counter shared by the thread.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {
uint64_t& stampCounter() {
    thread_local uint64_t c = 1; // stamps are compared only within one thread's scenes
    return c;
}
} // namespace

void Transform::fields(FieldList<Transform>& f) {
    f.prop<Vec3>(
        "position", [](const Transform& t) { return t.position_; },
        [](Transform& t, const Vec3& v) { t.setLocalPosition(v); });
    f.prop<float>(
        "rotation", [](const Transform& t) { return t.localRotationZ(); },
        [](Transform& t, const float& v) { t.setLocalRotationZ(v); });
    f.prop<Vec3>(
        "scale", [](const Transform& t) { return t.scale_; },
        [](Transform& t, const Vec3& v) { t.setLocalScale(v); });
}

uint64_t Transform::currentStamp() { return stampCounter(); }

// Stamps grow across all transforms of the thread, so a larger stamp means a later change. The
// counter starts at 1 and is raised first, so a first change gets at least 2, while an untouched
// transform keeps 0.
void Transform::touch() { stamp_ = ++stampCounter(); }

void Transform::setLocalPosition(Vec3 p) {
    position_ = p;
    touch();
}
void Transform::setLocalRotation(Quat q) {
    rotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalPose(Vec3 p, Quat q) {
    position_ = p;
    rotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalScale(Vec3 s) {
    scale_ = s;
    touch();
}

glm::mat4 Transform::localMatrix() const {
    // Scale applies first, then rotation, then translation: with scale 2, a quarter turn about z
    // and position (5,0,0), the point (1,0,0) becomes (2,0,0), (0,2,0), then (5,2,0).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position_);
    m = m * glm::mat4_cast(rotation_);
    return glm::scale(m, scale_);
}

glm::mat4 Transform::worldMatrix() const {
    glm::mat4 m = localMatrix();
    for (Object* p = object().parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Object* p = object().parent();
    if (!p) return position_;
    // The local position is already in the parent's space, so this transform's own rotation and
    // scale play no part.
    return Vec3(p->transform().worldMatrix() * glm::vec4(position_, 1.0f));
}

void Transform::setPosition(Vec3 world) {
    Object* p = object().parent();
    setLocalPosition(p ? p->transform().inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    Quat q = rotation_;
    for (Object* p = object().parent(); p; p = p->parent()) q = p->transform().rotation_ * q;
    return q;
}

void Transform::setRotation(Quat world) {
    Object* p = object().parent();
    // World rotation is parent * local, so the parent's inverse must stand on the left.
    setLocalRotation(p ? glm::inverse(p->transform().rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = scale_;
    // Multiplies per axis and ignores rotations between levels, so it is exact only while those
    // keep the axes aligned.
    for (Object* p = object().parent(); p; p = p->parent()) s *= p->transform().scale_;
    return s;
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(worldMatrix() * glm::vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Needs a non-zero scale on each axis up the chain, or the matrix has no inverse.
    return Vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

Vec3 Transform::transformDirection(Vec3 local) const { return rotation() * local; }

uint64_t Transform::chainChangeStamp() const {
    uint64_t s = stamp_;
    // A moved ancestor raises the result even when this transform's own stamp is old.
    for (Object* p = object().parent(); p; p = p->parent()) s = std::max(s, p->transform().stamp_);
    return s;
}

} // namespace engine
