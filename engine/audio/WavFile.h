#pragma once
#include "engine/audio/SoundClip.h"

#include <string>

namespace engine {

// Writes a clip as a 16-bit mono 44100 Hz WAV file, for listening to synthesised clips. False, with a
// logged error naming the path, when the file cannot be written.
bool writeWav(const SoundClip& clip, const std::string& path);

} // namespace engine
