/*
 * Computes square pattern tiles from integer hashes and wrapped noise, with no stored pictures and
 * no random state. A name selects a brightness function, makeProceduralSurface evaluates it for
 * each pixel and scales the tint by the result, and TextureLibrary::get keeps the finished image
 * under its name and colour. The noise and fleck functions take fixed seeds, so that features of
 * different patterns do not line up.
 */
#include "engine/render/ProceduralTexture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

namespace {

// The checker squares are 16 pixels wide, so 128 gives 8 per side; an even count keeps the colours
// alternating across the seam when the tile repeats.
constexpr int kSize = 128;

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Uses the low 16 bits only; dividing by 65535 rather than 65536 makes exactly 1 reachable as well
// as 0.
float unitHash(int x, int y, uint32_t seed) {
    return float(hash(uint32_t(x), uint32_t(y), seed) & 0xffff) / 65535.0f;
}

// Value noise on a lattice of `cells` per side, wrapped so the texture repeats without seams.
float periodicNoise(float u, float v, int cells, uint32_t seed) {
    float x = u * float(cells), y = v * float(cells);
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Smoothstep easing: 0.25 becomes 0.15625 and 0.5 stays 0.5. The slope is zero at the lattice
    // points, so no creases show between cells.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // Wraps lattice indices: with 8 cells, index 8 reads column 0, which is what joins the right
    // edge to the left. Adding `cells` before the second remainder keeps negative indices in
    // range.
    auto at = [&](int i, int j) {
        return unitHash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Each pattern gives a brightness 0..1 for texture coordinates u, v in [0, 1).
using Pattern = std::function<float(float u, float v, int x, int y)>;

// The period of 0.25 fits four times into the tile, so the diagonals meet at the seams.
float stripes(float u, float v, int, int) { return std::fmod(u + v, 0.25f) < 0.125f ? 1.0f : 0.82f; }

float checker(float, float, int x, int y) { return ((x / 16 + y / 16) & 1) ? 0.8f : 1.0f; }

float noise(float u, float v, int, int) {
    // The weights add up to 1 (0.78 + 0.16 + 0.06), so the brightness stays within 0.78 to 1.
    return 0.78f + 0.16f * periodicNoise(u, v, 8, 1) + 0.06f * periodicNoise(u, v, 32, 2);
}

float dirt(float u, float v, int x, int y) {
    float base = 0.8f + 0.12f * periodicNoise(u, v, 6, 3);
    // Sparse pebbles: a few lighter and darker flecks.
    float fleck = unitHash(x / 3, y / 3, 4);
    if (fleck > 0.985f) return 1.0f;
    if (fleck < 0.02f) return 0.62f;
    return base;
}

float grass(float u, float v, int x, int) {
    // Blades: a dark line every few pixels with its own height, lighter toward the tip.
    float blade = unitHash(x / 2, 0, 5);
    // A hash of 0 gives 0.35, so the upper branch covers v below 0.65; a hash of 1 gives 0.85 and
    // shrinks it to v below 0.15.
    float tip = 0.35f + 0.5f * blade;
    if (v < 1 - tip) return 0.92f + 0.08f * periodicNoise(u, v, 4, 6);
    return (x % 4 == 0) ? 0.7f : 0.86f + 0.1f * periodicNoise(u, v, 16, 7);
}

Pattern patternFor(std::string_view name) {
    if (name == "stripes") return stripes;
    if (name == "checker") return checker;
    if (name == "noise") return noise;
    if (name == "dirt") return dirt;
    if (name == "grass") return grass;
    return nullptr;
}

} // namespace

SDL_Surface* makeProceduralSurface(std::string_view name, SDL_Color tint) {
    Pattern pattern = patternFor(name);
    if (!pattern) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int y = 0; y < kSize; ++y) {
        // The pitch counts bytes and may include padding, so the row offset is added before the
        // cast to 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSize; ++x) {
            float value = std::clamp(pattern(float(x) / kSize, float(y) / kSize, x, y), 0.0f, 1.0f);
            auto times = [value](uint8_t c) { return uint32_t(std::lround(value * float(c))); };
            row[x] = 0xff000000u | times(tint.r) << 16 | times(tint.g) << 8 | times(tint.b);
        }
    }
    return surface;
}

DrawImageRef TextureLibrary::get(std::string_view name, Color tint) {
    if (name.empty()) return nullptr;
    SDL_Color c = toSdl(tint);
    c.a = 255;
    std::string key(name);
    // The colour is part of the key as three raw bytes; a zero byte among them is fine because
    // std::string keeps its own length.
    key.append({'\0', char(c.r), char(c.g), char(c.b)});
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    DrawImageRef texture;
    if (SDL_Surface* surface = makeProceduralSurface(name, c)) {
        texture = std::make_shared<DrawImage>(surface);
    } else {
        logError("unknown procedural texture \"", name, "\"; use stripes, checker, noise, dirt or grass");
    }
    // Unknown names are remembered as null so the error shows once per tint.
    textures_.emplace(std::move(key), texture);
    return texture;
}

} // namespace engine
