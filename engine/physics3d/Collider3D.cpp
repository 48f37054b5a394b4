/*
 * Holds the settings of the 3D colliders and turns them into Bullet shapes. A setter stores its
 * value and calls changed(), which marks the scene's Physics3D dirty; no Bullet object is touched
 * at that point. The shape classes each build a fresh shape in makeShape from their current fields
 * and the scale passed in, and the caller owns the result. Box, sphere and capsule sizes are
 * floored there, so a zero size still gives a valid shape, while a mesh collider may return null.
 */
#include "engine/physics3d/Collider3D.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics3d/Bullet3DState.h"
#include "engine/physics3d/Physics3D.h"

namespace engine {

// The setters given here are the public ones, so a value written through a field marks the world
// dirty just as a script's call does.
void Collider3D::fields(FieldList<Collider3D>& f) {
    using C = Collider3D;
    f.prop<bool>(
        "isTrigger", [](const C& c) { return c.isTrigger_; }, [](C& c, const bool& v) { c.setTrigger(v); });
    f.prop<Vec3>(
        "center", [](const C& c) { return c.center_; }, [](C& c, const Vec3& v) { c.setCenter(v); });
    f.prop<float>(
        "friction", [](const C& c) { return c.friction_; }, [](C& c, const float& v) { c.setFriction(v); });
    f.prop<float>(
        "bounciness", [](const C& c) { return c.bounciness_; }, [](C& c, const float& v) { c.setBounciness(v); });
}

Collider3D::Collider3D() = default;
// Defined in this source because Bullet3DState.h, included above, is what makes Collider3D::State
// a complete type, which destroying one requires.
Collider3D::~Collider3D() = default;

Physics3D* Collider3D::world() const { return scene().findSystem<Physics3D>(); }

// The lookup may find no world, for instance while none has been made for the scene; the new value
// is then just stored.
void Collider3D::changed() {
    if (Physics3D* w = world()) w->markDirty();
}

void Collider3D::onEnable() { scene().system<Physics3D>().markDirty(); }
void Collider3D::onDisable() { changed(); }
void Collider3D::onDestroy() { changed(); }

void Collider3D::setTrigger(bool on) {
    isTrigger_ = on;
    changed();
}
void Collider3D::setCenter(Vec3 c) {
    center_ = c;
    changed();
}
void Collider3D::setFriction(float f) {
    friction_ = f;
    changed();
}
void Collider3D::setBounciness(float b) {
    bounciness_ = b;
    changed();
}

// Searches from this object upward and passes over a body that is disabled: with a disabled one on
// the parent and an enabled one on the grandparent, the grandparent's is returned. Triggers never
// attach, even with a body on their own object.
RigidBody3D* Collider3D::attachedBody() const {
    if (isTrigger_) return nullptr;
    for (const Object* p = &object(); p; p = p->parent())
        if (RigidBody3D* b = p->get<RigidBody3D>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

// ---- shapes ----

namespace {
float atLeast(float v, float floor) { return std::max(v, floor); }
} // namespace

void BoxCollider3D::fields(FieldList<BoxCollider3D>& f) {
    f.base<Collider3D>();
    f.prop<Vec3>(
        "size", [](const BoxCollider3D& c) { return c.size_; },
        [](BoxCollider3D& c, const Vec3& v) { c.setSize(v); });
    f.check([](BoxCollider3D& c) -> std::optional<ContentFix> {
        if (c.size_.x > 0 && c.size_.y > 0 && c.size_.z > 0) return std::nullopt;
        // Raises every side below 0.01, not just the one that failed: (2, 0, 0.005) becomes (2,
        // 0.01, 0.01).
        c.size_ = glm::max(c.size_, Vec3(0.01f));
        return ContentFix{"BoxCollider3D.size", "every side must be above 0; raised to 0.01"};
    });
}
void BoxCollider3D::setSize(Vec3 s) {
    size_ = s;
    changed();
}
std::unique_ptr<btCollisionShape> BoxCollider3D::makeShape(Vec3 scale) const {
    // Bullet takes half extents, so a side of 2 at scale 1 becomes 1; the floor of 0.005 matches a
    // full side of 0.01.
    Vec3 h = glm::max(size_ * scale * 0.5f, Vec3(0.005f));
    return std::make_unique<btBoxShape>(toBt(h));
}

void SphereCollider3D::fields(FieldList<SphereCollider3D>& f) {
    f.base<Collider3D>();
    f.prop<float>(
        "radius", [](const SphereCollider3D& c) { return c.radius_; },
        [](SphereCollider3D& c, const float& v) { c.setRadius(v); });
    f.check([](SphereCollider3D& c) {
        return requireAbove("SphereCollider3D.radius", c.radius_, 0, 0.5f, "a sphere needs a size");
    });
}
void SphereCollider3D::setRadius(float r) {
    radius_ = r;
    changed();
}
std::unique_ptr<btCollisionShape> SphereCollider3D::makeShape(Vec3 scale) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(atLeast(radius_ * s, 0.005f));
}

void CapsuleCollider3D::fields(FieldList<CapsuleCollider3D>& f) {
    using C = CapsuleCollider3D;
    f.base<Collider3D>();
    f.prop<float>(
        "radius", [](const C& c) { return c.radius_; }, [](C& c, const float& v) { c.setRadius(v); });
    f.prop<float>(
        "height", [](const C& c) { return c.height_; }, [](C& c, const float& v) { c.setHeight(v); });
    f.prop<int>(
        "direction", [](const C& c) { return c.direction_; }, [](C& c, const int& v) { c.setDirection(v); });
    f.check([](C& c) { return requireAbove("CapsuleCollider3D.radius", c.radius_, 0, 0.5f, "a capsule needs a size"); });
    f.check([](C& c) -> std::optional<ContentFix> {
        if (c.direction_ >= 0 && c.direction_ <= 2) return std::nullopt;
        c.direction_ = 1;
        return ContentFix{"CapsuleCollider3D.direction", "must be 0 (x), 1 (y) or 2 (z); using 1"};
    });
}
void CapsuleCollider3D::setRadius(float r) {
    radius_ = r;
    changed();
}
void CapsuleCollider3D::setHeight(float h) {
    height_ = h;
    changed();
}
void CapsuleCollider3D::setDirection(int axis) {
    // makeShape uses the direction as an index into the scale, so it must stay within 0 to 2; 5
    // becomes 2.
    direction_ = std::clamp(axis, 0, 2);
    changed();
}
std::unique_ptr<btCollisionShape> CapsuleCollider3D::makeShape(Vec3 scale) const {
    int a = direction_;
    float along = scale[a];
    float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    float r = atLeast(radius_ * across, 0.005f);
    // The height includes both caps, while Bullet wants only the part between them. Upright with
    // radius 0.5, height 2 and scale (1, 3, 1), r is 0.5 and the cylinder 6 - 1 = 5. A height
    // shorter than the two caps gives 0, which is a sphere.
    float cylinder = std::max(height_ * along - 2 * r, 0.0f);
    if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

namespace {
// Bullet's triangle shape only borrows its triangles; this one keeps them.
class OwnedMeshShape : public btBvhTriangleMeshShape {
  public:
    // The base class is initialised first, so it reads mesh.get() before the pointer is moved into
    // mesh_. It builds its search tree right there, so the triangles must already be in the mesh.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

  private:
    std::unique_ptr<btTriangleMesh> mesh_;
};
} // namespace

void MeshCollider3D::fields(FieldList<MeshCollider3D>& f) {
    f.base<Collider3D>();
    f.ref("mesh", &MeshCollider3D::mesh_);
}
void MeshCollider3D::setMesh(Mesh3D* m) {
    mesh_ = m;
    changed();
}
std::unique_ptr<btCollisionShape> MeshCollider3D::makeShape(Vec3 scale) const {
    Mesh3D* m = mesh_.get();
    if (!m || !m->usable()) {
        // The report needs a world, but null is returned with or without one, so callers must cope
        // with a collider that has no shape.
        if (Physics3D* w = world())
            w->reportContent(*this, "MeshCollider3D.mesh",
                             m ? "the mesh has no whole triangles; the collider is left out"
                               : "no mesh; point it at an object with a Mesh3D; the collider is left out");
        return nullptr;
    }
    auto tris = std::make_unique<btTriangleMesh>();
    const auto& v = m->vertices;
    const auto& t = m->triangles;
    // Leftover indices are ignored: 7 of them give two triangles. The scale is baked into copied
    // vertices, so later edits to the Mesh3D show only in a newly made shape.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        tris->addTriangle(toBt(v[size_t(t[i])] * scale), toBt(v[size_t(t[i + 1])] * scale),
                          toBt(v[size_t(t[i + 2])] * scale));
    return std::make_unique<OwnedMeshShape>(std::move(tris));
}

} // namespace engine
