#pragma once
#include "engine/render/ColorOps.h"
#include "engine/render/DrawList.h"

#include <SDL2/SDL_render.h>
#include <glm/vec2.hpp>

#include <span>
#include <vector>

namespace engine {

// A triangle mesh in the renderer's coordinates. Colours and texture coordinates are per vertex
// when given (matching `positions` in length); the tint multiplies every vertex colour. A textured
// mesh of one colour draws several times faster on the software renderer with the colour baked
// into the texture (TextureLibrary::get(name, colour)) and a white tint.
struct MeshView {
    std::span<const glm::vec2> positions = {};
    std::span<const int> triangles = {};
    std::span<const Color> colors = {};
    std::span<const glm::vec2> uvs = {};
    Color tint = {};
    DrawImageRef texture = {}; // opaque, repeating: coordinates outside 0..1 wrap
    glm::vec2 uvOffset{0, 0};  // added to every texture coordinate
};

// Filled vector shapes, recorded into a DrawList in logical canvas units, y down. Edges are hard;
// smooth edges come from drawing supersampled (OffscreenCanvas, the window's render target).
// Opaque colours overwrite, translucent ones blend by their alpha. Angles are radians,
// counter-clockwise as seen on screen. Vertices snap to the output pixel grid (`gridScale` output
// pixels per logical unit), as the software renderer would truncate them anyway, so that
// neighbouring shapes meet without cracks.
class Draw2D {
  public:
    explicit Draw2D(DrawList& list, float gridScale = 2);
    Draw2D(const Draw2D&) = delete;
    Draw2D& operator=(const Draw2D&) = delete;

    DrawList& list() { return list_; }
    float gridScale() const { return gridScale_; }

    // Any simple polygon, convex or concave, either winding.
    void fillPolygon(std::span<const glm::vec2> outline, Color color);
    // Skips triangulation: the outline must be convex.
    void fillConvex(std::span<const glm::vec2> outline, Color color);

    void fillCircle(glm::vec2 centre, float radius, Color color);
    void fillCapsule(glm::vec2 a, glm::vec2 b, float radius, Color color);
    void fillRoundedBox(glm::vec2 centre, glm::vec2 size, float cornerRadius, float angle, Color color);
    void fillBox(glm::vec2 centre, glm::vec2 size, float angle, Color color) {
        fillRoundedBox(centre, size, 0, angle, color);
    }
    // A stick tapering from radius `radiusA` at `a` to `radiusB` at `b`, with round ends.
    void fillBone(glm::vec2 a, glm::vec2 b, float radiusA, float radiusB, Color color);

    // Thick line with round joins and caps. Translucent lines show their overlaps at the joins.
    void polyline(std::span<const glm::vec2> points, float width, Color color, bool closed = false);

    // Axis-aligned rectangle shading from `top` to `bottom` (sky, fades) in 256 steps.
    void verticalGradient(SDL_FRect area, Color top, Color bottom);

    // False, drawing nothing, when a triangle index is outside the vertices.
    bool mesh(const MeshView& mesh);

    // Already triangulated shapes of one colour (indices into `points`), such as cached outlines.
    void fillTriangles(std::span<const glm::vec2> points, std::span<const int> triangles, Color color);

  private:
    void appendFilled(std::span<const glm::vec2> outline, std::span<const int> triangles, Color color);
    void submit(const DrawImageRef& texture = nullptr);

    DrawList& list_;
    float gridScale_;
    std::vector<glm::vec2> outline_, clean_;
    std::vector<int> fan_;
    std::vector<SDL_Vertex> vertices_, tiled_;
    std::vector<int> indices_;
    // The software renderer interpolates vertex colours slowly; a stretched strip is far cheaper.
    DrawImageRef gradient_;
    SDL_Color gradientTop_{}, gradientBottom_{};
};

} // namespace engine
