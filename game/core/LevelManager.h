#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace game {

// Copies the chosen level template (stored "curLevel") into the match scene.
class LevelManager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> levels;
    engine::Ref<engine::Object> _level;
    int curLevel = 0;

    static void fields(engine::FieldList<LevelManager>& f);

    void onCreate() override;
    // Replaces the level copy with a copy of levels[_count] at the origin and stores "curLevel".
    void AddLevel(int _count);
};

} // namespace game
