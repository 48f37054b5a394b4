/*
 * Projects a sibling component's vertices to the screen and submits them as one mesh, coloured per
 * vertex, by texture or flat. Optional vertex data counts only when its length matches the vertex
 * list.
 */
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

void Material::fields(ValueFields<Material>& f) {
    f.add("color", &Material::color)
        .add("texture", &Material::texture)
        .add("textureOffset", &Material::textureOffset)
        .add("textureScale", &Material::textureScale);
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
    // A missing or partial colour list is ignored as a whole, so the mesh falls back to the
    // material's colour.
    bool perVertexColor = filter->colors.size() == filter->vertices.size();
    bool textured = !material.texture.empty() && filter->uv.size() == filter->vertices.size();
    uvs_.clear();
    // Only the scale is applied here; the offset is handed over separately below.
    if (textured)
        for (Vec2 uv : filter->uv) uvs_.push_back(uv * material.textureScale);

    MeshView mesh{.positions = positions_, .triangles = filter->triangles};
    if (perVertexColor) mesh.colors = filter->colors;
    if (textured) {
        // One colour for the whole mesh goes into the texture, the fast way to draw it.
        mesh.texture = context.textures.get(material.texture, perVertexColor ? Color{} : material.color);
        mesh.uvs = uvs_;
        mesh.uvOffset = material.textureOffset;
        // Without vertex colours, red, green and blue already went into the texture request, so
        // the tint is white and carries just the alpha. With them, the texture is requested in the
        // default colour and the material's colour tints the result.
        mesh.tint = perVertexColor ? material.color : Color{1, 1, 1, material.color.a};
    } else {
        mesh.tint = material.color;
    }
    // A bad mesh would fail again on each draw, so the error is logged once per renderer.
    if (!context.draw.mesh(mesh) && !reported_) {
        logError(object().path(), ": MeshFilter has a triangle index outside its ", filter->vertices.size(),
                 " vertices; the mesh is not drawn");
        reported_ = true;
    }
}

} // namespace engine
