#pragma once
#include <optional>
#include <string>

#include "engine/runtime/Engine.h"
#include "game/replay/PlannedRun.h"

namespace game {

// A share code read and checked against this game's menu levels and vehicles: the set-up, or why not.
struct SharedSetup {
    std::optional<RunSetup> setup;
    std::string refusal;
};
SharedSetup readShareCode(const std::string& text);

// Stores the set-up as the menus would, seeds the run, and puts the rider in the set-up's pose when
// the next scene to load is the match (which builds its vehicle in pose 0).
void prepareSharedRun(engine::Runtime& runtime, const RunSetup& setup);

} // namespace game
