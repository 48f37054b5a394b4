#include "game/core/MatchParts.h"

#include "engine/render/Camera.h"
#include "game/core/IGameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/TransportManager.h"

namespace game {

namespace {
constexpr int kMatchSceneIndex = 2;
}

std::string missingMatchParts(engine::Scene& scene) {
    auto managers = scene.findAll<IGameManager>(true);
    if (managers.empty() || managers.front()->isMainMenu) return "";
    const std::string where = managers.front()->object().path() + ": IGameManager: ";
    auto levels = scene.findAll<LevelManager>(true);
    if (levels.empty()) return where + "the match has no LevelManager";
    const LevelManager& lm = *levels.front();
    if (lm.levels.empty()) return lm.object().path() + ": LevelManager.levels: the match has no levels";
    for (size_t i = 0; i < lm.levels.size(); ++i)
        if (!lm.levels[i].isSet())
            return lm.object().path() + ": LevelManager.levels[" + std::to_string(i) + "]: not set";
    if (!lm.levelError().empty()) return lm.levelError();
    for (const TransportManager* vehicles : scene.findAll<TransportManager>(true))
        if (!vehicles->vehicleError().empty()) return vehicles->vehicleError();
    if (scene.findAll<engine::Camera>(true).empty()) return where + "the match has no Camera";
    return "";
}

void requireMatchParts(engine::Runtime& runtime) {
    // Only the match the menus start: demonstration scenes run a manager over a level of their own.
    const std::string match = runtime.sceneFile(kMatchSceneIndex);
    const std::string matchName = match.substr(match.find_last_of('/') + 1);
    runtime.sceneChecks.push_back([matchName](engine::Scene& scene) {
        return scene.name() == matchName ? missingMatchParts(scene) : std::string();
    });
}

} // namespace game
