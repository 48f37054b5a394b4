/*
 * Collects the mesh filters at and below the terrain when it starts, then makes the second one's
 * object the ground by giving it a ColliderCreator, a tag and a layer. With fewer than two filters
 * it logs an error and marks nothing.
 */
#include "game/scenery/Terrain2D.h"

#include "engine/render/MeshRenderer.h"
#include "game/scenery/ColliderCreator.h"

namespace game {

void PhysicsMaterial2D::fields(engine::ValueFields<PhysicsMaterial2D>& f) {
    f.add("friction", &PhysicsMaterial2D::friction).range(0, 1000);
    f.add("bounciness", &PhysicsMaterial2D::bounciness).range(0, 1000);
}

void Terrain2D::fields(engine::FieldList<Terrain2D>& f) {
    f.add("_mat", &Terrain2D::_mat).ref("_filter", &Terrain2D::_filter);
}

void Terrain2D::onStart() {
    // Drops entries loaded through the field list, so that index 1 counts search results only.
    _filter.clear();
    for (engine::MeshFilter* mesh : object().getAllInChildren<engine::MeshFilter>())
        _filter.emplace_back(mesh);
    if (_filter.size() < 2) {
        engine::logError(
            object().path(), ": Terrain2D._filter: the terrain needs two active mesh filters, found ",
            _filter.size(), "; add a second mesh below the terrain, the one that gets the collider");
        return;
    }
    engine::Object& ground = _filter[1]->object();
    ground.add<ColliderCreator>();
    ground.setTag(kGroundTag);
    ground.setLayer(kGroundLayer);
}

} // namespace game
