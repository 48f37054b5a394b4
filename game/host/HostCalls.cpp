#include "game/host/HostCalls.h"

#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"

namespace game {

void callHostWithAd(engine::Runtime& runtime, const std::string& method) {
    engine::logInfo("AD");
    runtime.host().call(method);
}

} // namespace game
