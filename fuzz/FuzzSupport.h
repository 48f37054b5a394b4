#pragma once
// Shared by the fuzz targets: one runtime for the whole run (types registered, content found), so each
// input costs only its own parse and build. A target's contract: content errors (LoadError) are the
// expected answer to bad input; anything else (a crash, a sanitizer report, another exception, a hang)
// is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/runtime/Engine.h"

namespace fuzz {

engine::Runtime& runtime();
inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

} // namespace fuzz
