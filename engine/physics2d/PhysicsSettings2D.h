#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// World settings from content/physics.json (see docs/physics.md for the format and the defaults).
struct PhysicsSettings2D {
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    std::vector<std::string> layerNames; // index = layer number; empty name = unnamed
    std::vector<std::pair<int, int>> noCollision;

    // Missing file: the defaults. A bad file or field is logged with its name and the defaults kept
    // for what could not be read.
    static PhysicsSettings2D load(const std::string& path);
    static PhysicsSettings2D parse(const std::string& text, const std::string& fileName);
};

} // namespace engine
