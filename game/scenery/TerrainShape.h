#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {
class MeshFilter;
}

namespace game {

// Makes the mesh of this object's MeshFilter from outline loops written in the level file, so that a
// level's ground is drawn (and, on the terrain's second mesh, collides) where its points say.
class TerrainShape : public engine::Component {
  public:
    // Closed outlines in object space, any winding; each is one piece of ground.
    std::vector<std::vector<engine::Vec2>> loops;
    // Texture coordinates are positions times this.
    engine::Vec2 uvScale{0.25f, 0.25f};

    static void fields(engine::FieldList<TerrainShape>& f);

    // Before the terrain looks for its meshes at start-up.
    void onCreate() override;

    // Each loop counter-clockwise and triangulated on its own, its outline vertices numbered after the
    // loops before it, so the outline tracer finds every loop. Points the triangulation drops
    // (repeated or collinear) are left out of the mesh. Loops of fewer than three points are skipped,
    // with their index in `rejected`.
    static void buildMesh(const std::vector<std::vector<engine::Vec2>>& loops, engine::Vec2 uvScale,
                          engine::MeshFilter& out, std::vector<int>* rejected = nullptr);
};

} // namespace game
