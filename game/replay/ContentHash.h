#pragma once
#include <string>

namespace game {

// A hash of every file under the content folder (paths and bytes, in path order): two runs with the
// same hash played the same levels, vehicles and figures. Computed once per folder and process.
std::string contentHash(const std::string& contentDir);

// The source revision this program was configured from ("unknown" outside a git checkout).
std::string buildId();

} // namespace game
