#pragma once
#include <optional>
#include <vector>

#include "engine/io/TemplateRef.h"
#include "engine/runtime/Engine.h"

namespace game {

// Whether the object or one below it carries the tag.
bool hasTaggedBelow(const engine::Object& o, const std::string& tag);

// Copies the chosen level template (stored "curLevel") into the match scene. Only that level's template
// is read; the others load when chosen.
class LevelManager : public engine::Component {
  public:
    std::vector<engine::TemplateRef> levels;
    engine::Ref<engine::Object> _level;
    int curLevel = 0;

    static void fields(engine::FieldList<LevelManager>& f);

    // Level 3 is the flat test level: a plain box of ground and no finish, so the physics tests and
    // the headless runs can play on level ground for as long as they like. No menu card starts it,
    // so it is spared the terrain and finish every played level must have.
    static constexpr int kFlatTestLevel = 3;
    static bool exemptFromLevelChecks(int index) { return index == kFlatTestLevel; }

    void onCreate() override;
    // Replaces the level copy with a copy of levels[_count] at the origin and stores "curLevel".
    void AddLevel(int _count);
    // Why the chosen level's template did not load (the match cannot run); empty when it did.
    const std::string& levelError() const { return levelError_; }

  private:
    // The index used (0 for one out of range), none for an empty list.
    std::optional<size_t> buildLevel(int count);
    std::string levelError_;
};

} // namespace game
