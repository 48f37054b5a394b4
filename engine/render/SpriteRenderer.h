#pragma once
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace engine {

enum class SpriteShape { Box, Circle, Capsule, Polygon, Bone };

// Content names the shape: "box", "circle", "capsule", "polygon", "bone".
template <> struct FieldTraits<SpriteShape> {
    static void load(const Json& j, SpriteShape& v, LoadContext& c);
    static Json save(const SpriteShape& v);
    static void remap(SpriteShape&, const CopyContext&) {}
};

// A filled shape in the object's local space (so it moves, turns and scales with the object).
// All sizes are local units.
class SpriteRenderer : public Renderer {
  public:
    // The art's name, which game code may test ("Head"); drawing ignores it.
    std::string sprite;
    SpriteShape shape = SpriteShape::Box;
    // Box: width and height. Circle: diameter x. Capsule: width and length, lying along the longer
    // side. Bone: thick-end width x and length y, from the thick end at the bottom up.
    Vec2 size{1, 1};
    Vec2 offset{0, 0};        // of the shape's centre from the object's origin
    float cornerRadius = 0;   // box only
    float taper = 0.5f;       // bone only: radius of the thin end relative to the thick one
    std::vector<Vec2> points; // polygon only: the outline, any winding, convex or not
    Color color;

    static void fields(FieldList<SpriteRenderer>& f);
    void draw(RenderContext& context) override;

  private:
    std::vector<Vec2> outline_;
    // The polygon's triangles stay valid through any transform, so they are made once per outline.
    std::vector<Vec2> triangulatedPoints_;
    std::vector<int> triangles_;
};

} // namespace engine
