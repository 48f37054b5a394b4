#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A writable view of ARGB8888 pixels; `pitch` counts pixels per row.
struct PixelFrame {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    uint32_t& at(int x, int y) const { return pixels[size_t(y) * size_t(pitch) + size_t(x)]; }
};

// Darkens toward the edges: 0 leaves the frame untouched, 1 closes it to black. Red is sampled a
// little outward and blue a little inward, more so toward the edges (a slight colour fringe).
// `scratch` is reused between calls to avoid an allocation per frame.
void applyVignette(PixelFrame frame, float intensity, std::vector<uint32_t>& scratch);

// Replaces colour by luminance shifted by `rampOffset` (in units of full brightness): 0 is plain
// grayscale, -1 black, positive values lighten.
void applyGrayscale(PixelFrame frame, float rampOffset);

} // namespace engine
