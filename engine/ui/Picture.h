#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A decoded bitmap for a UI image: RGBA, 8 bits a channel, rows top to bottom. `rectMin`/`rectMax`
// pick the part shown (pixels, origin bottom-left), `pivot` is a fraction of that part.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Vec2 rectMin{0, 0};
    Vec2 rectMax{0, 0};
    Vec2 pivot{0.5f, 0.5f};
};

struct PictureLimits {
    int maxSide = 2048;
};

// Decodes PNG, JPEG and the other formats SDL2_image reads from memory. Null, with `error` saying
// why, when the bytes are not a picture or its size is zero or beyond the limits.
std::shared_ptr<Picture> decodePicture(const std::string& bytes, std::string& error, PictureLimits limits = {});

} // namespace engine
