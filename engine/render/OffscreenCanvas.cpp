#include "engine/render/OffscreenCanvas.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
SDL_Surface* makeSurface(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        // Without a frame there is nothing sensible to draw into; this is out of memory.
        logError("cannot create a ", width, "x", height, " canvas: ", SDL_GetError());
        std::abort();
    }
    return s;
}

const uint32_t* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

// Box filter over n x n source pixels, per channel, rounded.
void downsample(const SDL_Surface* from, SDL_Surface* to, int n) {
    const uint32_t count = uint32_t(n * n), half = count / 2;
    for (int y = 0; y < to->h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to->pixels) + y * to->pitch);
        if (n == 2) {
            // The common case, two channels at a time: each 16-bit lane holds a sum of four bytes.
            const uint32_t* top = row(from, 2 * y);
            const uint32_t* bottom = row(from, 2 * y + 1);
            for (int x = 0; x < to->w; ++x) {
                uint32_t p0 = top[2 * x], p1 = top[2 * x + 1], p2 = bottom[2 * x], p3 = bottom[2 * x + 1];
                uint32_t redBlue = (p0 & 0xff00ffu) + (p1 & 0xff00ffu) + (p2 & 0xff00ffu) + (p3 & 0xff00ffu);
                uint32_t alphaGreen = ((p0 >> 8) & 0xff00ffu) + ((p1 >> 8) & 0xff00ffu) +
                                      ((p2 >> 8) & 0xff00ffu) + ((p3 >> 8) & 0xff00ffu);
                redBlue = ((redBlue + 0x20002u) >> 2) & 0xff00ffu;
                alphaGreen = ((alphaGreen + 0x20002u) >> 2) & 0xff00ffu;
                out[x] = alphaGreen << 8 | redBlue;
            }
            continue;
        }
        for (int x = 0; x < to->w; ++x) {
            uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < n; ++dy) {
                const uint32_t* in = row(from, y * n + dy) + x * n;
                for (int dx = 0; dx < n; ++dx) {
                    uint32_t p = in[dx];
                    a += p >> 24, r += (p >> 16) & 0xff, g += (p >> 8) & 0xff, b += p & 0xff;
                }
            }
            out[x] = (a + half) / count << 24 | (r + half) / count << 16 | (g + half) / count << 8 |
                     (b + half) / count;
        }
    }
}
} // namespace

OffscreenCanvas::OffscreenCanvas(int width, int height, int supersample)
    : supersample_(std::max(supersample, 1)) {
    frame_ = makeSurface(width, height);
    drawing_ = supersample_ > 1 ? makeSurface(width * supersample_, height * supersample_) : frame_;
    renderer_ = SDL_CreateSoftwareRenderer(drawing_);
    if (!renderer_) {
        logError("cannot create the software renderer: ", SDL_GetError());
        std::abort();
    }
    SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    playback_ = std::make_unique<SdlDrawPlayback>(renderer_);
    playback_->setGradientFill([this](const DrawCommand& c) { return fillGradientRows(c); });
}

// An opaque gradient is whole rows of one colour each: filled directly, in the rows the
// renderer's nearest stretch of the strip would give, rather than sampled pixel by pixel.
bool OffscreenCanvas::fillGradientRows(const DrawCommand& c) {
    if (c.blend != SDL_BLENDMODE_NONE || !c.image || c.image->width() != 1 || c.image->height() <= 0)
        return false;
    SDL_Rect viewport;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const int x0 = int(float(viewport.x) * scaleX + c.target.x * scaleX);
    const int y0 = int(float(viewport.y) * scaleY + c.target.y * scaleY);
    const int w = int(c.target.w * scaleX), h = int(c.target.h * scaleY);
    if (w <= 0 || h <= 0) return true;
    SDL_RenderFlush(renderer_);
    const SDL_Surface* strip = c.image->surface();
    const uint32_t step = (uint32_t(strip->h) << 16) / uint32_t(h);
    uint32_t position = step / 2;
    const int left = std::max(x0, 0), right = std::min(x0 + w, drawing_->w);
    for (int y = y0; y < y0 + h; ++y, position += step) {
        if (y < 0 || y >= drawing_->h || left >= right) continue;
        const int source = std::min(int(position >> 16), strip->h - 1);
        const uint32_t colour = row(strip, source)[0];
        auto* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(drawing_->pixels) + y * drawing_->pitch);
        std::fill(out + left, out + right, colour);
    }
    return true;
}

OffscreenCanvas::~OffscreenCanvas() {
    playback_.reset();
    SDL_DestroyRenderer(renderer_);
    if (drawing_ != frame_) SDL_FreeSurface(drawing_);
    SDL_FreeSurface(frame_);
}

void OffscreenCanvas::resolve() {
    SDL_RenderPresent(renderer_);
    if (drawing_ != frame_) downsample(drawing_, frame_, supersample_);
}

void OffscreenCanvas::draw(const DrawList& list) {
    const size_t end = list.commands().size();
    size_t next = 0;
    bool drawnSinceResolve = true;
    while (next < end) {
        size_t effect = playback_->playUntilEffect(list, next);
        drawnSinceResolve = drawnSinceResolve || effect > next;
        if (effect == end) break;
        if (drawnSinceResolve) resolve();
        drawnSinceResolve = false;
        applyDrawEffect(list.commands()[effect], picture(), vignette_);
        next = effect + 1;
        // What follows an effect lands on the processed picture.
        if (next < end && list.commands()[next].kind != DrawCommand::Kind::Effect) reloadFromFrame();
    }
    if (drawnSinceResolve) resolve();
    playback_->dropUnused();
}

void applyDrawEffect(const DrawCommand& effect, PixelFrame picture, VignetteFilter& vignette) {
    if (effect.effect == DrawEffect::Vignette)
        vignette.apply(picture, effect.amount);
    else
        applyGrayscale(picture, effect.amount);
}

void OffscreenCanvas::reloadFromFrame() {
    if (drawing_ == frame_) return;
    const int n = supersample_;
    for (int y = 0; y < frame_->h; ++y) {
        const uint32_t* in = row(frame_, y);
        auto* first =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(drawing_->pixels) + y * n * drawing_->pitch);
        for (int x = 0; x < frame_->w; ++x) std::fill_n(first + x * n, n, in[x]);
        for (int dy = 1; dy < n; ++dy)
            std::copy_n(
                first, drawing_->w,
                reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(first) + dy * drawing_->pitch));
    }
}

PixelFrame OffscreenCanvas::picture() const {
    SDL_Rect area;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer_, &area);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    auto toFrame = [this](float v) { return int(std::lround(v / float(supersample_))); };
    int x = std::clamp(toFrame(float(area.x) * scaleX), 0, frame_->w);
    int y = std::clamp(toFrame(float(area.y) * scaleY), 0, frame_->h);
    int w = std::clamp(toFrame(float(area.w) * scaleX), 0, frame_->w - x);
    int h = std::clamp(toFrame(float(area.h) * scaleY), 0, frame_->h - y);
    int pitch = frame_->pitch / 4;
    return {static_cast<uint32_t*>(frame_->pixels) + size_t(y) * size_t(pitch) + size_t(x), w, h, pitch};
}

uint32_t OffscreenCanvas::pixel(int x, int y) const { return row(frame_, y)[x]; }

bool savePng(SDL_Surface* surface, const std::string& path) {
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        logError("cannot write screenshot ", path, ": ", IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
