#include "engine/core/Registry.h"
#include "game/scenery/ColliderCreator.h"
#include "game/scenery/Terrain2D.h"
#include "game/scenery/TerrainShape.h"

namespace game {

// The level ground's types; registered with the vehicles, which cannot run without ground.
void registerTerrainTypes() {
    auto& r = engine::Registry::global();
    r.add<Terrain2D>("Terrain2D");
    r.add<ColliderCreator>("ColliderCreator");
    r.add<TerrainShape>("TerrainShape");
}

} // namespace game
