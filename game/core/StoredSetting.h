#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace game {

// Stored settings and purchases, read back by whoever uses them. A value of the wrong
// kind or one that `valid` rejects is damage (a hand-edited or older save): it is replaced by
// `fallback`, written back so the warning comes once, and named in the log with the reader.

// A float setting that is always present afterwards: a missing key is written as `fallback` silently.
// `expected` says what `valid` accepts, for the warning.
float readStoredFloat(const engine::Component& reader, const std::string& key, float fallback,
                      const std::function<bool(float)>& valid, const std::string& expected);

// An on/off setting stored as 0 or 1. None when the key is missing (the reader keeps its own value).
std::optional<int> readStoredFlag(const engine::Component& reader, const std::string& key, int fallback);

} // namespace game
