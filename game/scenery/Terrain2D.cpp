#include "game/scenery/Terrain2D.h"

#include "engine/render/MeshRenderer.h"
#include "game/scenery/ColliderCreator.h"

namespace engine {

void FieldTraits<game::PhysicsMaterial2D>::load(const Json& j, game::PhysicsMaterial2D& v, LoadContext& c) {
    if (!j.is_object())
        c.fail("expected a material {\"friction\": f, \"bounciness\": b}, got " + jsonKind(j));
    std::string field = c.field;
    for (auto& [key, value] : j.items()) {
        c.field = field + "." + key;
        if (key == "friction")
            FieldTraits<float>::load(value, v.friction, c);
        else if (key == "bounciness")
            FieldTraits<float>::load(value, v.bounciness, c);
        else
            c.fail("unknown material key \"" + key + "\"; use friction or bounciness");
    }
    c.field = field;
}

Json FieldTraits<game::PhysicsMaterial2D>::save(const game::PhysicsMaterial2D& v) {
    return Json{{"friction", v.friction}, {"bounciness", v.bounciness}};
}

} // namespace engine

namespace game {

void Terrain2D::fields(engine::FieldList<Terrain2D>& f) {
    f.add("_mat", &Terrain2D::_mat).ref("_filter", &Terrain2D::_filter);
}

void Terrain2D::onStart() {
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
