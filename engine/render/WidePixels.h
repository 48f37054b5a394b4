#pragma once
// The pixel loops' eight-wide forms (AVX2), for processors that have them: the same bytes as the
// four-wide SSE2 loops, twice the pixels per instruction. Chosen once at run time, so the build
// stays for any x86-64.
#include <cstdint>

namespace engine {

struct BlendSource;

// True where the processor runs the wide forms (and they were built). Read once at start-up; until
// then (static initialisers) it reads false and the narrow loops do the work.
bool detectWideVectors();
inline const bool kWideVectors = detectWideVectors();

// Each handles the leading whole groups of eight and returns how many pixels it did; the caller's
// narrow loop finishes the rest.
int fillPixelsWide(uint32_t* pixels, int count, uint32_t argb);
int blendPixelsWide(uint32_t* pixels, int count, const BlendSource& source);
int blendTexelsWide(uint32_t* pixels, const uint32_t* texels, int count);
// Output pixels 2x2-averaged from two fine rows (see averageDown).
int averageRowPairsWide(const uint32_t* top, const uint32_t* bottom, uint32_t* out, int width);

} // namespace engine
