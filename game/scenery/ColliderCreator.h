#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// The closed outline loops of a triangle mesh, as a static collider needs them.
struct OutlineTrace {
    // One closed loop each, in the direction the triangles wind along it; vertex z dropped.
    std::vector<std::vector<engine::Vec2>> paths;
    // What the tracing had to leave out, one readable line each (empty for a well-numbered mesh).
    std::vector<std::string> skipped;
};

// Traces a mesh whose outline vertices are numbered loop after loop from 0: a loop starts at vertex 0,
// and each further loop at one above the highest vertex of the loops before it. Edges used by an odd
// number of triangles form the outline; where a vertex starts several, the first one met wins.
// Always ends, whatever the mesh: a walk that cannot get back to its start, or that makes fewer than
// three points, is dropped and reported in `skipped`, as are outline vertices that no kept loop reached.
OutlineTrace traceOutline(std::span<const int> triangles, std::span<const engine::Vec3> vertices);

// Gives its object a polygon collider traced from the outline of the object's mesh, with the
// terrain's material. Acts once, before its first frame; later changes of the mesh are not followed.
class ColliderCreator : public engine::Component {
  public:
    void onStart() override;
};

} // namespace game
