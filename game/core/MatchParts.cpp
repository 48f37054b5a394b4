/*
 * Checks that a match scene has what a run needs and returns the first lack as text, empty when
 * nothing is missing. requireMatchParts adds the check to the runtime, missingMatchParts walks
 * through the scene, and missingLevelParts looks into the chosen level. The order matters: later
 * steps rely on earlier ones, such as taking the first LevelManager only once one is known to
 * exist.
 */
#include "game/core/MatchParts.h"

#include "engine/render/Camera.h"
#include "game/core/IGameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/TransportManager.h"
#include "game/scenery/Terrain2D.h"

namespace game {

namespace {
constexpr int kMatchSceneIndex = 2;
} // namespace

// A level without ground drops the vehicle into nothing, and one without a finish never ends.
std::string missingLevelParts(const LevelManager& lm, size_t index, const engine::Object& level) {
    if (LevelManager::exemptFromLevelChecks(int(index))) return "";
    const char* missing = nullptr;
    const char* field = nullptr;
    // Ground is tested first, so a level lacking both parts is reported for its ground only.
    if (!level.getInChildren<Terrain2D>(true)) {
        field = "components";
        missing = "no Terrain2D on the level or below it, so it has no ground";
    } else if (!hasTaggedBelow(level, "Finish")) {
        field = "tag";
        missing = "no object tagged \"Finish\", so the run cannot end";
    } else {
        return "";
    }
    // Points to the template's file when it is known, otherwise to the slot in the level list.
    const std::string file = lm.runtime().templates().fileOf(level);
    const std::string where = file.empty() ? lm.object().path() + ": LevelManager.levels[" + std::to_string(index) + "]"
                                           : file;
    return where + ": " + level.path() + ": " + field + ": " + missing;
}

std::string missingMatchParts(engine::Scene& scene) {
    auto managers = scene.findAll<IGameManager>(true);
    // A scene with no manager, or whose first one is the main menu's, is no match and passes.
    if (managers.empty() || managers.front()->isMainMenu) return "";
    const std::string where = managers.front()->object().path() + ": IGameManager: ";
    auto levels = scene.findAll<LevelManager>(true);
    if (levels.empty()) return where + "the match has no LevelManager";
    const LevelManager& lm = *levels.front();
    if (lm.levels.empty()) return lm.object().path() + ": LevelManager.levels: the match has no levels";
    // An unset slot refuses the match even if another level is chosen.
    for (size_t i = 0; i < lm.levels.size(); ++i)
        if (!lm.levels[i].isSet())
            return lm.object().path() + ": LevelManager.levels[" + std::to_string(i) + "]: not set";
    // buildLevel could only keep this error during the scene build; here it refuses the scene.
    if (!lm.levelError().empty()) return lm.levelError();
    for (const TransportManager* vehicles : scene.findAll<TransportManager>(true))
        if (!vehicles->vehicleError().empty()) return vehicles->vehicleError();
    if (scene.findAll<engine::Camera>(true).empty()) return where + "the match has no Camera";
    // Only the chosen level has been read; the others are checked when chosen (and all by the level checker).
    if (lm.curLevel >= 0 && size_t(lm.curLevel) < lm.levels.size())
        if (const engine::Object* level = lm.levels[size_t(lm.curLevel)].get())
            if (std::string missing = missingLevelParts(lm, size_t(lm.curLevel), *level); !missing.empty())
                return missing;
    return "";
}

void requireMatchParts(engine::Runtime& runtime) {
    // Only the match the menus start: demonstration scenes run a manager over a level of their own.
    const std::string match = runtime.sceneFile(kMatchSceneIndex);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    const std::string matchName = match.substr(match.find_last_of('/') + 1);
    // The name is captured by value because the check outlives this call.
    runtime.sceneChecks.push_back([matchName](engine::Scene& scene) {
        return scene.name() == matchName ? missingMatchParts(scene) : std::string();
    });
}

} // namespace game
