#pragma once
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace engine {

// A triangle mesh in the object's local space. `uv` and `colors`, when given, hold one entry per
// vertex; a mesh without them is drawn in the material's colour alone.
class MeshFilter : public Component {
  public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles; // three vertex indices per triangle
    std::vector<Vec2> uv;
    std::vector<Color> colors;

    static void fields(FieldList<MeshFilter>& f);
};

// How a mesh is filled: a colour and optionally a repeating procedural texture (see
// ProceduralTexture.h for the names), whose coordinates are uv * textureScale + textureOffset.
struct Material {
    Color color;
    std::string texture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    bool operator==(const Material&) const = default;
    // Content: {"color": "#rrggbb", "texture": "noise", "textureOffset": [x, y], "textureScale": [x, y]},
    // every key optional.
    static void fields(ValueFields<Material>& f);
};

// Draws the MeshFilter of its own object.
class MeshRenderer : public Renderer {
  public:
    Material material;

    static void fields(FieldList<MeshRenderer>& f);
    void draw(RenderContext& context) override;

  private:
    std::vector<Vec2> positions_, uvs_;
    bool reported_ = false;
};

} // namespace engine
