/*
 * Holds the advertisement call and the shared reading of a notice item's answer, whose result
 * tells the caller whether to go on with the value.
 */
#include "game/host/HostCalls.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/HostBridge.h"

namespace game {

void callHostWithAd(engine::Runtime& runtime, const std::string& method) {
    engine::logInfo("AD");
    runtime.host().call(method);
}

bool takeNoticeAnswer(engine::Component& item, const std::string& field, const std::string& value) {
    engine::Object& object = item.object();
    // The whole string is compared, so "-10" counts as an ordinary value. False keeps the caller
    // from writing to the item it just hid.
    if (value == "-1") {
        engine::logInfo(object.name(), "隐藏");
        object.setActive(false);
        return false;
    }
    if (value.empty()) {
        engine::logWarn(item.scene().name(), ": ", object.path(), ": ", field,
                        ": the host answered an empty value; the item stays as the scene shows it");
        return false;
    }
    return true;
}

} // namespace game
