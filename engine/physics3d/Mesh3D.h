#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

// Triangle geometry in its object's space, shared by a mesh collider and the 3D view.
// `triangles` holds three vertex indices per triangle, counter-clockwise seen from outside.
class Mesh3D : public Component {
  public:
    static void fields(FieldList<Mesh3D>& f);

    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    // True when there is at least one triangle and every index names a vertex.
    bool usable() const;
    // Bumped by setGeometry so colliders built from the mesh know to rebuild.
    uint64_t revision() const { return revision_; }
    void setGeometry(std::vector<Vec3> v, std::vector<int> t);

  private:
    uint64_t revision_ = 1;
};

} // namespace engine
