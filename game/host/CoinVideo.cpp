/*
 * Sends the "CoinVideo" request to the host, and grants kRewardPoints through GameController when
 * the callback is called; the callback's text is ignored.
 */
#include "game/host/CoinVideo.h"

#include "game/core/GameController.h"
#include "game/host/HostCalls.h"

namespace game {

void CoinVideo::fields(engine::FieldList<CoinVideo>& f) {
    f.method("CoinVideo111", &CoinVideo::CoinVideo111)
        .method("CoinVideo_CallBack", &CoinVideo::CoinVideo_CallBack);
}

void CoinVideo::CoinVideo111() { callHostWithAd(runtime(), "CoinVideo"); }

void CoinVideo::CoinVideo_CallBack(std::string) { GameController::GrantReward(scene(), kRewardPoints); }

} // namespace game
