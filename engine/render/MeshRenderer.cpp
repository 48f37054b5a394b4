#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ProceduralTexture.h"

namespace engine {

void MeshFilter::fields(FieldList<MeshFilter>& f) {
    f.add("vertices", &MeshFilter::vertices)
        .add("triangles", &MeshFilter::triangles)
        .add("uv", &MeshFilter::uv)
        .add("colors", &MeshFilter::colors);
}

void FieldTraits<Material>::load(const Json& j, Material& v, LoadContext& c) {
    if (!j.is_object()) c.fail("expected a material {\"color\": ..., \"texture\": ...}, got " + jsonKind(j));
    std::string field = c.field;
    for (auto& [key, value] : j.items()) {
        c.field = field + "." + key;
        if (key == "color")
            FieldTraits<Color>::load(value, v.color, c);
        else if (key == "texture")
            FieldTraits<std::string>::load(value, v.texture, c);
        else if (key == "textureOffset")
            FieldTraits<Vec2>::load(value, v.textureOffset, c);
        else if (key == "textureScale")
            FieldTraits<Vec2>::load(value, v.textureScale, c);
        else
            c.fail("unknown material key \"" + key + "\"; use color, texture, textureOffset or textureScale");
    }
    c.field = field;
}

Json FieldTraits<Material>::save(const Material& v) {
    return Json{{"color", FieldTraits<Color>::save(v.color)},
                {"texture", v.texture},
                {"textureOffset", FieldTraits<Vec2>::save(v.textureOffset)},
                {"textureScale", FieldTraits<Vec2>::save(v.textureScale)}};
}

void MeshRenderer::fields(FieldList<MeshRenderer>& f) {
    f.base<Renderer>().add("material", &MeshRenderer::material);
}

void MeshRenderer::draw(RenderContext& context) {
    const MeshFilter* filter = object().get<MeshFilter>();
    if (!filter || filter->triangles.empty() || material.color.a <= 0) return;
    const glm::mat4 m = transform().worldMatrix();
    positions_.clear();
    for (Vec3 v : filter->vertices) positions_.push_back(context.toScreen(m, Vec2(v)));
    bool perVertexColor = filter->colors.size() == filter->vertices.size();
    bool textured = !material.texture.empty() && filter->uv.size() == filter->vertices.size();
    uvs_.clear();
    if (textured)
        for (Vec2 uv : filter->uv) uvs_.push_back(uv * material.textureScale);

    MeshView mesh{.positions = positions_, .triangles = filter->triangles};
    if (perVertexColor) mesh.colors = filter->colors;
    if (textured) {
        // One colour for the whole mesh goes into the texture, the fast way to draw it.
        mesh.texture = context.textures.get(material.texture, perVertexColor ? Color{} : material.color);
        mesh.uvs = uvs_;
        mesh.uvOffset = material.textureOffset;
        mesh.tint = perVertexColor ? material.color : Color{1, 1, 1, material.color.a};
    } else {
        mesh.tint = material.color;
    }
    if (!context.draw.mesh(mesh) && !reported_) {
        logError(object().path(), ": MeshFilter has a triangle index outside its ", filter->vertices.size(),
                 " vertices; the mesh is not drawn");
        reported_ = true;
    }
}

} // namespace engine
