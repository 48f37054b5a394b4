#pragma once
#include <SDL2/SDL_pixels.h>

#include <algorithm>
#include <cstdint>

namespace engine {

// Linear 0..1 channels; values outside the range are legal (content may compute a negative
// opacity) and are clamped only when handed to SDL.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color hex(uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    SDL_Color toSdl() const { return {toByte(r), toByte(g), toByte(b), toByte(a)}; }

    static uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

    bool operator==(const Color&) const = default;
};

inline Color lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

} // namespace engine
