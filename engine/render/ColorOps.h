#pragma once
#include "engine/core/Math.h"

#include <SDL2/SDL_pixels.h>

#include <algorithm>
#include <cstdint>

// Colour helpers for drawing. Channels are 0..1; values outside the range are legal (content may
// compute a negative opacity) and are clamped only when handed to SDL.
namespace engine {

constexpr Color colorHex(uint32_t rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
            alpha};
}

constexpr Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

inline uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

inline SDL_Color toSdl(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

inline Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline Color lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

} // namespace engine
