#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;
class RigidBody2D;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
    float separation = 0;
};

// A contact's world points, held in place: a 2D manifold has at most two, and a hook per contact
// per side should not cost an allocation. Reads like the vector it replaces.
class ContactPoints2D {
  public:
    static constexpr size_t kCapacity = 2;
    ContactPoints2D() = default;
    ContactPoints2D(std::initializer_list<ContactPoint2D> points) {
        for (const ContactPoint2D& p : points) push_back(p);
    }
    // Points past the capacity are dropped; Box2D never reports more.
    void push_back(const ContactPoint2D& p) {
        if (size_ < kCapacity) points_[size_++] = p;
    }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ContactPoint2D& operator[](size_t i) { return points_[i]; }
    const ContactPoint2D& operator[](size_t i) const { return points_[i]; }
    ContactPoint2D& front() { return points_[0]; }
    const ContactPoint2D& front() const { return points_[0]; }
    ContactPoint2D* begin() { return points_.data(); }
    ContactPoint2D* end() { return points_.data() + size_; }
    const ContactPoint2D* begin() const { return points_.data(); }
    const ContactPoint2D* end() const { return points_.data() + size_; }

  private:
    std::array<ContactPoint2D, kCapacity> points_{};
    size_t size_ = 0;
};

// Delivered after the physics step to the components of both objects; each side sees itself as
// `collider`. Valid for the duration of the hook only.
struct Contact2D {
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<Object> otherObject;
    Ref<RigidBody2D> otherBody;  // empty when the other collider is static
    ContactPoints2D points;      // world points; empty for triggers
    Vec2 normal{0, 0};           // unit, from the other collider toward this one
    Vec2 relativeVelocity{0, 0}; // other body's velocity minus this body's, at contact begin
    Vec2 velocity{0, 0};         // this body's velocity when the contact began (before the solver)
    Object& other() const { return *otherObject; }
};

} // namespace engine
