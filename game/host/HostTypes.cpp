#include "engine/core/Registry.h"
#include "game/host/AD.h"
#include "game/host/CoinVideo.h"
#include "game/host/VideoOverlay.h"

namespace game {

void registerHostTypes() {
    auto& r = engine::Registry::global();
    r.add<AD>("AD");
    r.add<CoinVideo>("CoinVideo");
    r.add<VideoOverlay>("VideoOverlay");
}

} // namespace game
