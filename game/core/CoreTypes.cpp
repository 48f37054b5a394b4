/*
 * Adds the core game components to the engine's global registry under names equal to their class
 * names. The guard against running twice sits in registerGameTypes, which calls this function
 * first; a direct call would add the types again.
 */
#include "engine/core/Registry.h"
#include "game/core/EffectManager.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPose.h"
#include "game/core/PreLoader.h"
#include "game/core/ScoreTotal.h"
#include "game/core/SoundManager.h"
#include "game/core/TransportManager.h"

namespace game {

void registerCoreTypes() {
    auto& r = engine::Registry::global();
    r.add<IGameManager>("IGameManager");
    r.add<GameController>("GameController");
    r.add<ScoreTotal>("ScoreTotal");
    r.add<LevelManager>("LevelManager");
    r.add<TransportManager>("TransportManager");
    r.add<PlayerPose>("PlayerPose");
    r.add<PreLoader>("PreLoader");
    r.add<EffectManager>("EffectManager");
    r.add<SoundManager>("SoundManager");
}

} // namespace game
