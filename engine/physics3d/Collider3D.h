#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/physics3d/Mesh3D.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Physics3D;
class RigidBody3D;

// Base of the 3D collider shapes. A solid collider is part of the shape of the nearest ancestor
// body (itself included); without one it is static and follows its transform when a script moves
// it. A trigger is always an object of its own that follows its transform and reports overlaps
// (onTriggerBegin3D / Stay3D / End3D) instead of colliding.
class Collider3D : public Component {
  public:
    static void fields(FieldList<Collider3D>& f);
    Collider3D();
    ~Collider3D() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    // Shape centre in the object's space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    // The body this collider is part of (null: static or a trigger).
    RigidBody3D* attachedBody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The Bullet shape in the object's space scaled by its lossy scale, centre excluded; null when
    // the content cannot make one (already logged).
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;

  protected:
    void changed();
    Physics3D* world() const;

  private:
    friend class Physics3D;
    struct State;

    bool isTrigger_ = false;
    Vec3 center_{0};
    float friction_ = 0.6f;
    float bounciness_ = 0;
    std::unique_ptr<State> state_;
};

class BoxCollider3D : public Collider3D {
  public:
    static void fields(FieldList<BoxCollider3D>& f);
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

  private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider3D : public Collider3D {
  public:
    static void fields(FieldList<SphereCollider3D>& f);
    float radius() const { return radius_; }
    void setRadius(float r);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
};

// Round ends along `direction` (0 = x, 1 = y, 2 = z); `height` includes both ends.
class CapsuleCollider3D : public Collider3D {
  public:
    static void fields(FieldList<CapsuleCollider3D>& f);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// Triangles of a Mesh3D; static only (on a body it is left out with a logged error).
class MeshCollider3D : public Collider3D {
  public:
    static void fields(FieldList<MeshCollider3D>& f);
    Mesh3D* mesh() const { return mesh_.get(); }
    void setMesh(Mesh3D* m);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

  private:
    Ref<Mesh3D> mesh_;
};

} // namespace engine
