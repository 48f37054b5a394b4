#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace game {

// A stored index ("curLevel", "curPlayer", "curPose") checked against the list it picks from: saves
// outlive the lists of a scene, so a value outside falls back to 0 with one warning that names the
// reader, the key and the list. None when the list is empty.
std::optional<size_t> checkedIndex(int index, size_t count, const std::string& key, const std::string& list,
                                   const engine::Component& reader);

} // namespace game
