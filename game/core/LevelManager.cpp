#include "game/core/LevelManager.h"

#include "engine/io/SceneFile.h"
#include "game/core/StoredIndex.h"

namespace game {

bool hasTaggedBelow(const engine::Object& o, const std::string& tag) {
    if (o.compareTag(tag)) return true;
    for (const engine::Object* child : o.children())
        if (hasTaggedBelow(*child, tag)) return true;
    return false;
}

void LevelManager::fields(engine::FieldList<LevelManager>& f) {
    f.add("levels", &LevelManager::levels)
        .ref("_level", &LevelManager::_level)
        .add("curLevel", &LevelManager::curLevel);
    f.method("AddLevel", &LevelManager::AddLevel);
    f.order(-100);
}

void LevelManager::onCreate() {
    engine::Prefs& prefs = runtime().prefs();
    if (prefs.hasKey("curLevel")) curLevel = prefs.getInt("curLevel");
    // The match manager's multipliers must use the level actually built.
    if (auto built = buildLevel(curLevel)) curLevel = int(*built);
}

void LevelManager::AddLevel(int _count) {
    buildLevel(_count);
    if (!levelError_.empty()) engine::logError(levelError_);
}

std::optional<size_t> LevelManager::buildLevel(int count) {
    levelError_.clear();
    auto index = checkedIndex(count, levels.size(), "curLevel", "levels", *this);
    if (!index) return std::nullopt;
    // Reached from a scene build, which cannot be unwound: a level that does not load is kept for the
    // match check, which refuses the scene.
    engine::Object* level = levels[*index].tryGet(levelError_);
    if (!levelError_.empty()) return index;
    if (!level) {
        engine::logError(object().path(), " LevelManager: levels[", *index, "] is not set");
        return index;
    }
    // Only the vehicle entering a "Finish" trigger ends a run; without one the level still plays.
    if (!hasTaggedBelow(*level, "Finish")) {
        const std::string file = runtime().templates().fileOf(*level);
        engine::logError(file.empty() ? object().path() + " LevelManager.levels[" + std::to_string(*index) + "]" : file,
                         ": ", level->path(), ": tag: no object tagged \"Finish\", so the run cannot end; the level "
                         "is played without a finish");
    }
    if (_level) scene().remove(*_level);
    _level = &scene().copy(*level, engine::Vec3(0, 0, 0), 0);
    runtime().prefs().setInt("curLevel", int(*index));
    return index;
}

} // namespace game
