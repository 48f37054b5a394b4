/*
 * Enters the host components into the global registry, each under a string equal to its class
 * name. registerHostTypes has to run before anything looks these types up there by name.
 */
#include "engine/core/Registry.h"
#include "game/host/AD.h"
#include "game/host/CoinVideo.h"
#include "game/host/EmailManager.h"
#include "game/host/MoreGameManager.h"
#include "game/host/PageOverlay.h"
#include "game/host/PolicyManager.h"
#include "game/host/StartCalls.h"
#include "game/host/VideoOverlay.h"

namespace game {

void registerHostTypes() {
    auto& r = engine::Registry::global();
    r.add<AD>("AD");
    r.add<CoinVideo>("CoinVideo");
    r.add<VideoOverlay>("VideoOverlay");
    r.add<EmailManager>("EmailManager");
    r.add<MoreGameManager>("MoreGameManager");
    r.add<PolicyManager>("PolicyManager");
    r.add<PageOverlay>("PageOverlay");
    r.add<StartCalls>("StartCalls");
}

} // namespace game
