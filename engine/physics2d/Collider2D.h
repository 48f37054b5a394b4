#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2D;
class RigidBody2D;

// One piece of a collider's outline in its object's space (before the object's scale).
struct ColliderShape2D {
    enum class Kind { Circle, Polygon, Loop, Capsule };
    Kind kind = Kind::Polygon;
    // circle: the centre; polygon: convex, <= 8 points; loop: closed outline; capsule: the centres of
    // its two round ends
    std::vector<Vec2> points;
    float radius = 0; // circle or capsule radius, or a polygon's rounded edge
};

// Base of the collider shapes. A collider has fixtures while it is enabled in an active object:
// on the body of its nearest ancestor (itself included), or on a static body of its own.
class Collider2D : public Component {
  public:
    static void fields(FieldList<Collider2D>& f);

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    float density() const { return density_; }
    void setDensity(float d);
    // Nearest ancestor's body (self included) that exists in the world; null = static.
    RigidBody2D* attachedBody() const;

    void onEnable() override;
    void onDisable() override;

    // Colliders sharing a group never collide with each other (0 = none); see
    // Physics2D::ignoreCollisionsWithin.
    uint32_t collisionGroup() const { return collisionGroup_; }
    void setCollisionGroup(uint32_t group);

    // For the world and its helpers.
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    bool attached() const { return attached_; }
    // Enabled in an active object: should have fixtures.
    bool wantsFixtures() const { return isActiveAndEnabled(); }

  protected:
    // The outline pieces; `forStaticBody` asks for chain loops where the kind supports them.
    virtual void buildShapes(bool forStaticBody, std::vector<ColliderShape2D>& out) const = 0;
    // Rebuilds the fixtures after a shape field changed.
    void refresh();

  private:
    friend class Physics2D;
    friend class RigidBody2D;
    Physics2D* world() const;
    // Walks up from this object; attachedBody() answers from the fixtures while attached.
    RigidBody2D* nearestBody() const;
    // The body the fixtures sit on; null for a static body of its own.
    RigidBody2D* bodyHoldingFixtures() const;
    // Marks fixtures on a body swept as continuous.
    uint16_t movingRole() const;
    // Makes or drops the fixtures to match whether the component is enabled.
    void resync();
    void attach();
    void detach();
    // The body took the fixtures with it.
    void forgetFixtures();
    // Rebuilds or moves the fixtures when the transforms between this object and its body changed.
    void syncFromTransform();
    uint64_t relativeStamp() const;
    bool watchesTransforms() const;
    void layerChanged(int layer);
    // On `body`, or with none on static bodies of this collider's own.
    void createFixtures(b2Body* body, const Object& bodyObject);
    void destroyFixtures();
    void applyFilter();

    Vec2 offset_{0, 0};
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    bool attached_ = false;
    std::vector<b2Fixture*> fixtures_;
    // When no ancestor has a body: static bodies of a few fixtures each.
    std::vector<b2Body*> ownStaticBodies_;
    bool ownsStaticBodies_ = false;
    Ref<RigidBody2D> body_;
    uint64_t syncedStamp_ = 0;
    Vec3 syncedScale_{1, 1, 1};
    int syncedLayer_ = 0;
    uint32_t collisionGroup_ = 0;
    bool registered_ = false;
};

class BoxCollider2D : public Collider2D {
  public:
    static void fields(FieldList<BoxCollider2D>& f);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    float edgeRadius() const { return edgeRadius_; }
    void setEdgeRadius(float r);

  protected:
    void buildShapes(bool forStaticBody, std::vector<ColliderShape2D>& out) const override;

  private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0;
};

class CircleCollider2D : public Collider2D {
  public:
    static void fields(FieldList<CircleCollider2D>& f);
    float radius() const { return radius_; }
    void setRadius(float r);

  protected:
    void buildShapes(bool forStaticBody, std::vector<ColliderShape2D>& out) const override;

  private:
    float radius_ = 0.5f;
};

// A box with round ends along its long side ("horizontal": along x).
class CapsuleCollider2D : public Collider2D {
  public:
    static void fields(FieldList<CapsuleCollider2D>& f);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on);

  protected:
    void buildShapes(bool forStaticBody, std::vector<ColliderShape2D>& out) const override;

  private:
    Vec2 size_{0.5f, 1};
    bool horizontal_ = false;
};

// Outlines in object space. On a static body each path is a chain loop (smooth for wheels, met by
// bodies marked continuous) backed by convex pieces (met by all other bodies, which are stepped
// without time of impact and need the thickness); a static trigger is its pieces only. On a moving
// body each path is split into convex pieces.
class PolygonCollider2D : public Collider2D {
  public:
    static void fields(FieldList<PolygonCollider2D>& f);
    int pathCount() const { return int(paths_.size()); }
    void setPathCount(int n);
    void setPath(int i, std::vector<Vec2> points);
    // All paths at once: one rebuild of the shapes, where a path at a time rebuilds them each time.
    void setPaths(std::vector<std::vector<Vec2>> paths);
    const std::vector<Vec2>& path(int i) const;

  protected:
    void buildShapes(bool forStaticBody, std::vector<ColliderShape2D>& out) const override;

  private:
    std::vector<std::vector<Vec2>> paths_;
};

} // namespace engine
