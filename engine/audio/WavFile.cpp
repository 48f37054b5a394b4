/*
 * Turns a clip's float samples into a RIFF/WAVE file: a 44-byte header, then the samples. Integers
 * go through put16 or put32, which shift out the low byte first, so the file is little-endian on
 * any host.
 */
#include "engine/audio/WavFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {
void put32(std::ofstream& out, std::uint32_t v) {
    const char bytes[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(bytes, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[] = {char(v), char(v >> 8)};
    out.write(bytes, 2);
}
} // namespace

bool writeWav(const SoundClip& clip, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.frameCount() * 2);
    out.write("RIFF", 4);
    // The bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk's
    // header, then the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, SoundClip::sampleRate);
    put32(out, SoundClip::sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    // Clamping keeps a loud sample from wrapping: 1.5 becomes 32767 and -1 becomes -32767.
    for (float s : clip.samples())
        put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    if (!out) {
        logError("audio: could not write the clip \"", clip.name(), "\" to ", path);
        return false;
    }
    return true;
}

} // namespace engine
