#include "engine/core/Registry.h"
#include "game/host/AD.h"
#include "game/host/CoinVideo.h"

namespace game {

void registerHostTypes() {
    auto& r = engine::Registry::global();
    r.add<AD>("AD");
    r.add<CoinVideo>("CoinVideo");
}

} // namespace game
