#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Makes the match scene (the one the menus start, when it has a run manager) without its level manager, levels or camera,
// or with a level lacking its terrain or its finish, a failed load, so the player is sent back to the menu
// with the reason instead of into a run that cannot work.
void requireMatchParts(engine::Runtime& runtime);

class LevelManager;

// What levels[index] of the match lacks to be played: its ground or its finish ("" when nothing, or
// for the flat test level). The match checks the chosen level: only that one has been read.
std::string missingLevelParts(const LevelManager& lm, size_t index, const engine::Object& level);

// What the scene lacks for a match ("" when nothing, or when it is no match).
std::string missingMatchParts(engine::Scene& scene);

} // namespace game
