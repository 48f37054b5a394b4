/*
 * Turns encoded image bytes into a tightly packed RGBA bitmap by way of two SDL surfaces: the one
 * decoded and its conversion to a fixed pixel format. Each failure sets the error text and returns
 * null, after freeing the surface held at that point.
 */
#include "engine/ui/Picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine {

std::shared_ptr<Picture> decodePicture(const std::string& bytes, std::string& error, PictureLimits limits) {
    if (bytes.empty()) {
        error = "no data";
        return nullptr;
    }
    // The stream reads straight from the string's memory without copying it. The 1 passed to
    // IMG_Load_RW closes the stream, even when loading fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    // Typed loaders only read what they recognise; text or HTML comes back null here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        error = std::string("not a picture (") + IMG_GetError() + ")";
        return nullptr;
    }
    // Tested before the conversion, so a rejected picture costs no further buffers.
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > limits.maxSide || loaded->h > limits.maxSide) {
        error = "picture size " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h) +
                " is outside 1.." + std::to_string(limits.maxSide);
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory as
    // R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    picture->rgba.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad rows: the source advances by pitch, the destination by
    // exactly width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture->rgba.data() + size_t(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    picture->rectMax = {float(picture->width), float(picture->height)};
    return picture;
}

} // namespace engine
