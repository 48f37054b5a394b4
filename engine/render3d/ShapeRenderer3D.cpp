/*
 * Turns a ShapeRenderer3D's fields, or the collider on the same object, into a triangle mesh for
 * drawing. Loaded content passes through the field check, which replaces an unknown shape name
 * with "collider". After that, geometry resolves the shape on each call and rebuilds the stored
 * mesh only when a text key made from all its inputs differs from the last one.
 */
#include "engine/render3d/ShapeRenderer3D.h"

#include <sstream>

#include "engine/core/Object.h"
#include "engine/physics3d/Collider3D.h"

namespace engine {



void ShapeRenderer3D::fields(FieldList<ShapeRenderer3D>& f) {
    using S = ShapeRenderer3D;
    f.add("shape", &S::shape)
        .add("color", &S::color)
        .add("center", &S::center)
        .add("size", &S::size)
        .add("radius", &S::radius)
        .add("height", &S::height)
        .add("direction", &S::direction)
        .ref("mesh", &S::mesh)
        .add("sortingOrder", &S::sortingOrder)
        .add("maxPiece", &S::maxPiece);
    f.check([](S& s) -> std::optional<ContentFix> {
        for (const char* known : {"collider", "box", "sphere", "capsule", "mesh"})
            if (s.shape == known) return std::nullopt;
        std::string was = s.shape;
        s.shape = "collider";
        return ContentFix{"ShapeRenderer3D.shape",
                          "\"" + was + "\" is none of collider, box, sphere, capsule, mesh; drawing the collider"};
    });
}

// The returned reference is to cached_, so a later call that rebuilds changes what it shows. With
// "collider", the first match in the order box, sphere, capsule, mesh wins; with no collider the
// kind stays empty and so does the mesh.
const ShapeMesh3D& ShapeRenderer3D::geometry() {
    std::string kind = shape;
    Vec3 c = center, sz = size;
    float r = radius, h = height;
    int dir = direction;
    const Mesh3D* m = mesh.get();
    if (kind == "collider") {
        kind.clear();
        if (auto* b = object().get<BoxCollider3D>()) kind = "box", sz = b->size(), c = b->center();
        else if (auto* s = object().get<SphereCollider3D>()) kind = "sphere", r = s->radius(), c = s->center();
        else if (auto* k = object().get<CapsuleCollider3D>())
            kind = "capsule", r = k->radius(), h = k->height(), dir = k->direction(), c = k->center();
        else if (auto* mc = object().get<MeshCollider3D>()) kind = "mesh", m = mc->mesh(), c = mc->center();
    }
    std::ostringstream key;
    // The mesh revision is in the key so that a change reported by the same Mesh3D object also
    // causes a rebuild. The key is never empty, so the first call builds.
    key << maxPiece << ' ' << kind << ' ' << c.x << ' ' << c.y << ' ' << c.z << ' ' << sz.x << ' ' << sz.y << ' ' << sz.z << ' ' << r
        << ' ' << h << ' ' << dir << ' ' << m << ' ' << (m ? m->revision() : 0);
    if (key.str() == cacheKey_) return cached_;
    cacheKey_ = key.str();
    if (kind == "box")
        cached_ = ShapeMesh3D::box(sz, c);
    else if (kind == "sphere")
        cached_ = ShapeMesh3D::sphere(r, c);
    else if (kind == "capsule")
        cached_ = ShapeMesh3D::capsule(r, h, dir, c);
    else if (kind == "mesh" && m && m->usable()) {
        // Copied, because the shift by c and the splitting below must not alter the shared mesh.
        cached_.vertices = m->vertices;
        for (Vec3& v : cached_.vertices) v += c;
        cached_.triangles = m->triangles;
    } else
        cached_ = {};
    if (maxPiece > 0) cached_.subdivide(maxPiece);
    return cached_;
}

} // namespace engine
