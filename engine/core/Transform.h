#pragma once
#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T> class FieldList;

// Every object has exactly one, its first component. Local values are relative to the parent object.
class Transform : public Component {
  public:
    static void fields(FieldList<Transform>& f);

    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return rotation_; }
    void setLocalRotation(Quat q);
    float localRotationZ() const { return zDegrees(rotation_); }
    void setLocalRotationZ(float degrees) { setLocalRotation(quatFromZDegrees(degrees)); }
    // Both at once, one change (what physics writes back each step).
    void setLocalPose(Vec3 p, Quat q);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec2 position2() const { return Vec2(position()); }
    void setPosition2(Vec2 world) { setPosition(Vec3(world, position().z)); }
    Quat rotation() const;
    void setRotation(Quat world);
    float rotationZ() const { return zDegrees(rotation()); }
    void setRotationZ(float degrees) { setRotation(quatFromZDegrees(degrees)); }
    Vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;
    Vec3 right() const { return transformDirection({1, 0, 0}); }
    Vec3 up() const { return transformDirection({0, 1, 0}); }

    // A counter that moves on with every change of this transform; physics uses it to see script moves.
    uint64_t changeStamp() const { return stamp_; }
    // Largest change stamp of this transform and its ancestors.
    uint64_t chainChangeStamp() const;
    static uint64_t currentStamp();

  private:
    void touch();
    Vec3 position_{0, 0, 0};
    Quat rotation_{1, 0, 0, 0};
    Vec3 scale_{1, 1, 1};
    uint64_t stamp_ = 0;
};

} // namespace engine
