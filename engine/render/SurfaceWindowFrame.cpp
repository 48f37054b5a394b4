/*
 * Shows draw lists in a window by rasterising them in memory and copying the result to the
 * window's SDL surface. The constructor tests once whether that surface exists and has 32-bit
 * pixels, and `present` does nothing unless it did. `present` then takes the simplest route that
 * fits: a raw row copy, a converting blit, or a linear stretch from a picture in the window's
 * format. `readPicture` reads the canvas rather than the window, so bars and window scaling do not
 * appear in it.
 */
#include "engine/render/SurfaceWindowFrame.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_hints.h>

#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Copies a 32-bit surface's rows to `to` (rows `pitch` bytes apart).
void copyRows(const SDL_Surface* from, uint8_t* to, size_t pitch) {
    // Goes row by row because the two pitches may differ and rows may carry padding; only the w *
    // 4 bytes of real pixels are copied.
    for (int y = 0; y < from->h; ++y)
        std::memcpy(to + size_t(y) * pitch,
                    static_cast<const uint8_t*>(from->pixels) + size_t(y) * size_t(from->pitch),
                    size_t(from->w) * 4);
}

// Same colour channels in the same places: then only the unused alpha byte may differ.
bool sameChannels(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}
} // namespace

void SurfaceWindowFrame::preferMemorySurface() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

SurfaceWindowFrame::SurfaceWindowFrame(SDL_Window* window)
    : window_(window), canvas_(kLogicalWidth, kLogicalHeight, 2) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        logError("cannot draw into the window's pixels: ", SDL_GetError());
        return;
    }
    if (surface->format->BytesPerPixel != 4) {
        logError("the window's pixels are ", int(surface->format->BitsPerPixel), " bits; drawing needs 32");
        return;
    }
    // Reached only after both checks; the early returns leave it false.
    usable_ = true;
}

void SurfaceWindowFrame::present(const DrawList& list) {
    if (!usable_) return;
    canvas_.draw(list);
    // Asked for every frame: a resized window gets a new surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const SDL_FRect box = letterbox(surface->w, surface->h);
    const SDL_Rect to{int(std::lround(box.x)), int(std::lround(box.y)), int(std::lround(box.w)),
                      int(std::lround(box.h))};
    // Blackens the whole surface before the picture goes on top, so the bars keep no old pixels.
    // With no offset on either axis there is nothing to clear.
    if (to.x > 0 || to.y > 0) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_Surface* frame = canvas_.frame();
    if (to.w == frame->w && to.h == frame->h && sameChannels(frame->format, surface->format)) {
        // The start is `to.y` rows of pitch bytes plus `to.x` pixels of four bytes. Unlike a blit,
        // this copy does no clipping, so the rectangle has to lie inside the surface.
        copyRows(frame,
                 static_cast<uint8_t*>(surface->pixels) + size_t(to.y) * size_t(surface->pitch) +
                     size_t(to.x) * 4,
                 size_t(surface->pitch));
    } else if (to.w == frame->w && to.h == frame->h) {
        // SDL writes the clipped rectangle back through this argument, so it gets its own copy.
        SDL_Rect at = to;
        SDL_BlitSurface(frame, nullptr, surface, &at);
    } else if (to.w > 0 && to.h > 0) {
        // Smooth scaling works within one pixel format only.
        if (SDL_Surface* picture = inWindowFormat(surface->format))
            SDL_SoftStretchLinear(picture, nullptr, surface, &to);
    }
    // The window shows the new pixels only after this call.
    SDL_UpdateWindowSurface(window_);
    drawn_ = true;
}

// The result belongs to the canvas or to `converted_`, so the caller must not free it.
SDL_Surface* SurfaceWindowFrame::inWindowFormat(const SDL_PixelFormat* format) {
    SDL_Surface* frame = canvas_.frame();
    if (format->format == frame->format->format) return frame;
    // The copy is kept between frames and remade only when the window's format changes. Its size
    // is not compared, as the canvas is constructed with fixed dimensions.
    if (!converted_ || converted_->format->format != format->format) {
        converted_.reset(SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, format->format));
        if (!converted_) {
            logError("cannot make a picture in the window's format: ", SDL_GetError());
            // Stops later calls to `present` as well, and `usable` reports it.
            usable_ = false;
            return nullptr;
        }
    }
    // Usually only the unused alpha byte differs (XRGB against ARGB): a plain copy then.
    if (sameChannels(frame->format, format))
        copyRows(frame, static_cast<uint8_t*>(converted_->pixels), size_t(converted_->pitch));
    else
        SDL_ConvertPixels(frame->w, frame->h, frame->format->format, frame->pixels, frame->pitch,
                          format->format, converted_->pixels, converted_->pitch);
    return converted_.get();
}

std::vector<uint32_t> SurfaceWindowFrame::readPicture() {
    std::vector<uint32_t> out;
    // Empty until a `present` has run to its end.
    if (!drawn_) return out;
    const SDL_Surface* frame = canvas_.frame();
    out.resize(size_t(frame->w) * size_t(frame->h));
    // The rows are packed without padding, so the pitch is just the width times four bytes, and
    // the pixels keep the canvas's format.
    copyRows(frame, reinterpret_cast<uint8_t*>(out.data()), size_t(frame->w) * 4);
    return out;
}

} // namespace engine
