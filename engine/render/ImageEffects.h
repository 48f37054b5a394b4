#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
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
// Keeps what it worked out for the last size and intensity, since those rarely change between
// frames.
class VignetteFilter {
  public:
    void apply(PixelFrame frame, float intensity);
    // The darkening alone as pixels to multiply a picture with (ARGB8888, grey levels, row-major),
    // for back ends that can multiply but not read the picture; leaves out the colour fringe.
    void darkening(std::vector<uint32_t>& out, int width, int height, float intensity);

  private:
    struct Tap {
        uint16_t keep; // brightness kept, 256 = all
        int8_t dx, dy; // where red comes from; blue comes from the opposite side
        bool identity() const { return keep == 256 && dx == 0 && dy == 0; }
    };
    void prepare(int width, int height, float intensity);
    // Pixels x..x+3 of row y into `out` when their taps share one shift that stays inside the
    // picture (the same bytes as one by one); false, writing nothing, otherwise.
    bool shadeFour(const Tap* taps, int x, int y, int w, int h, uint32_t* out) const;

    std::vector<Tap> taps_;
    std::vector<std::pair<int, int>> untouched_; // per row: [from, to) of taps that change nothing
    std::vector<float> distance_;
    int width_ = 0, height_ = 0;
    float intensity_ = -1;
    std::vector<uint32_t> source_;
};

// Replaces colour by luminance shifted by `rampOffset` (in units of full brightness): 0 is plain
// grayscale, -1 black, positive values lighten.
void applyGrayscale(PixelFrame frame, float rampOffset);

} // namespace engine
