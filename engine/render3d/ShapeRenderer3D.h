#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/physics3d/Mesh3D.h"
#include "engine/render3d/ShapeMesh3D.h"

namespace engine {

// A flat-shaded solid for the 3D view. `shape` "collider" (the default) draws the shape of the
// Collider3D on the same object; "box", "sphere", "capsule" and "mesh" draw their own fields.
class ShapeRenderer3D : public Component {
  public:
    static void fields(FieldList<ShapeRenderer3D>& f);

    std::string shape = "collider";
    Color color{0.8f, 0.8f, 0.8f, 1};
    Vec3 center{0};
    Vec3 size{1, 1, 1};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2;     // capsule
    int direction = 1;    // capsule axis
    Ref<Mesh3D> mesh;     // mesh
    // Lower orders are painted first, whatever their distance (the ground under everything).
    int sortingOrder = 0;
    // Faces are split into pieces no longer than this (object units) so that far-to-near painting
    // sorts them against what stands on them; 0 keeps them whole. Splitting leaves pinholes at the
    // T-junctions it makes, which show on small shapes seen close: those are better whole.
    float maxPiece = 3;

    // The triangles in object space, rebuilt only when a field they come from changed.
    const ShapeMesh3D& geometry();

  private:
    ShapeMesh3D cached_;
    std::string cacheKey_;
};

} // namespace engine
