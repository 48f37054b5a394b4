#pragma once
#include <string>

#include "game/replay/Recording.h"

namespace game {

// "" on success, else the reason naming the file.
std::string saveRecording(const Recording& r, const std::string& path);
// Reads and parses; the error names the file and what is wrong with it.
RecordingParse loadRecording(const std::string& path);

} // namespace game
