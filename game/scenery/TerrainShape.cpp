/*
 * Builds a triangle mesh from outline loops when the object is created, adding a MeshFilter if
 * there is none. buildMesh replaces the filter's old contents and appends loop after loop, and
 * onCreate logs the loops it reports as rejected.
 */
#include "game/scenery/TerrainShape.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Triangulate.h"

namespace game {

void TerrainShape::fields(engine::FieldList<TerrainShape>& f) {
    f.add("loops", &TerrainShape::loops).range(-1e5, 1e5).add("uvScale", &TerrainShape::uvScale).range(-1e4, 1e4);
}

void TerrainShape::onCreate() {
    engine::MeshFilter* mesh = get<engine::MeshFilter>();
    if (!mesh) mesh = &object().add<engine::MeshFilter>();
    std::vector<int> rejected;
    buildMesh(loops, uvScale, *mesh, &rejected);
    for (int i : rejected)
        engine::logError(object().path(), ": TerrainShape.loops[", i,
                         "]: an outline needs three points that are not all on one line; left out");
}

void TerrainShape::buildMesh(const std::vector<std::vector<engine::Vec2>>& loops, engine::Vec2 uvScale,
                             engine::MeshFilter& out, std::vector<int>* rejected) {
    out.vertices.clear();
    out.triangles.clear();
    out.uv.clear();
    out.colors.clear();
    for (size_t i = 0; i < loops.size(); ++i) {
        std::vector<engine::Vec2> outline = loops[i];
        // A negative area means clockwise. Only the copy is turned round, and the triangle indices
        // below refer to that copy.
        if (engine::signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
        std::vector<int> triangles = outline.size() >= 3 ? engine::triangulate(outline) : std::vector<int>{};
        if (triangles.empty()) {
            // The index is the position in `loops`, whatever was skipped before it.
            if (rejected) rejected->push_back(int(i));
            continue;
        }
        // Only the points the triangles use, in outline order, so the loop's numbers run unbroken.
        std::vector<int> number(outline.size(), -1);
        // Marks used points with 0 for now; unused ones keep -1 and get no vertex.
        for (int t : triangles) number[t] = 0;
        for (size_t p = 0; p < outline.size(); ++p) {
            if (number[p] < 0) continue;
            // With 4 vertices already out and the third of five points unused, the numbers become
            // 4, 5, -1, 6, 7.
            number[p] = int(out.vertices.size());
            out.vertices.emplace_back(outline[p], 0.0f);
            out.uv.push_back(outline[p] * uvScale);
        }
        for (int t : triangles) out.triangles.push_back(number[t]);
    }
}

} // namespace game
