/*
 * Plays draw lists into a memory surface and averages that down into the finished frame. A list is
 * split at its image effects: the commands before the first are played in horizontal bands and
 * averaged, effects then alter the frame in place, and later commands are drawn over the altered
 * picture only where they touch it. That last step leaves the larger surface older than the frame,
 * so a flag makes later drawing that needs its content copy the frame back first. Without
 * supersampling both surfaces are the same one and the averaging and copying drop out.
 */
#include "engine/render/OffscreenCanvas.h"

#include "engine/core/Log.h"
#include "engine/render/SupersampleResolve.h"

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

// SDL counts pitch in bytes and PixelFrame in pixels, four bytes each. The view borrows the
// surface's memory and must not outlive it.
PixelFrame pixelsOf(SDL_Surface* s) { return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4}; }
} // namespace

OffscreenCanvas::OffscreenCanvas(int width, int height, int supersample)
    : supersample_(std::max(supersample, 1)) {
    frame_ = makeSurface(width, height);
    // At a factor of 1 both pointers name one surface, which is why the destructor compares them
    // before freeing.
    drawing_ = supersample_ > 1 ? makeSurface(width * supersample_, height * supersample_) : frame_;
    renderer_ = SDL_CreateSoftwareRenderer(drawing_);
    if (!renderer_) {
        logError("cannot create the software renderer: ", SDL_GetError());
        std::abort();
    }
    SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer draws on the surface, so it goes first.
    SDL_DestroyRenderer(renderer_);
    if (drawing_ != frame_) SDL_FreeSurface(drawing_);
    SDL_FreeSurface(frame_);
}

// SDL reports the viewport in logical units, and the scale turns it into drawing-surface pixels.
// The default canvas has scale 2, so 960x540 becomes a picture of 1920x1080.
CanvasMapping OffscreenCanvas::mapping() const {
    SDL_Rect viewport;
    CanvasMapping m;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &m.scaleX, &m.scaleY);
    m.picture = {
        int(std::lround(float(viewport.x) * m.scaleX)), int(std::lround(float(viewport.y) * m.scaleY)),
        int(std::lround(float(viewport.w) * m.scaleX)), int(std::lround(float(viewport.h) * m.scaleY))};
    return m;
}

void OffscreenCanvas::resolve() {
    // This comes before the flush because copying the frame back overwrites the whole drawing
    // surface, and would wipe out what the renderer had queued.
    catchUpDrawing();
    SDL_RenderFlush(renderer_);
    if (drawing_ != frame_) averageDown(pixelsOf(drawing_), pixelsOf(frame_), supersample_);
}

// Rows of the drawing surface played at a time: a band of the 1920-pixel-wide surface stays in
// the cache through the frame's overdraw (sky, scenery, terrain, UI) and its average down.
constexpr int kBandRows = 64;

void OffscreenCanvas::playInBands(const DrawList& list, size_t from) {
    const PixelFrame drawing = pixelsOf(drawing_), frame = pixelsOf(frame_);
    // A band is a whole number of n-row blocks, so no frame row is averaged from two bands: n = 2
    // gives 64 rows, n = 3 gives 63. The outer max keeps one block when n exceeds kBandRows.
    const int n = supersample_, band = std::max(kBandRows / n, 1) * n;
    for (int top = 0; top < drawing.height; top += band) {
        const int rows = std::min(band, drawing.height - top);
        playback_.play(list, from, drawing, top, top + rows);
        if (drawing_ == frame_) continue;
        averageDown(
            {drawing.pixels + size_t(top) * size_t(drawing.pitch), drawing.width, rows, drawing.pitch},
            {frame.pixels + size_t(top / n) * size_t(frame.pitch), frame.width, rows / n, frame.pitch}, n);
    }
}

void OffscreenCanvas::playOverProcessed(const DrawList& list, size_t from) {
    const PixelFrame drawing = pixelsOf(drawing_), frame = pixelsOf(frame_);
    const int n = supersample_, band = std::max(kBandRows / n, 1) * n;
    for (int top = 0; top < drawing.height; top += band) {
        const int rows = std::min(band, drawing.height - top);
        playback_.touchedColumns(from, top, top + rows, columns_);
        // Whole frame pixels, so each block is spread and averaged whole; runs that come to share
        // a block are joined (each is spread and averaged once).
        size_t kept = 0;
        for (const SoftwarePlayback::Columns& c : columns_) {
            // Edges move outward to multiples of n: with n = 2, a run of 5 to 9 becomes 4 to 10.
            const int left = std::max(c.left, 0) / n * n;
            const int right = std::min((std::min(c.right, drawing.width) + n - 1) / n * n, drawing.width);
            if (left >= right) continue;
            // The list is compacted in place, as kept never passes the run being read. A join
            // moves only the right edge, so this relies on runs arriving from left to right.
            if (kept > 0 && left <= columns_[kept - 1].right)
                columns_[kept - 1].right = std::max(columns_[kept - 1].right, right);
            else
                columns_[kept++] = {left, right};
        }
        columns_.resize(kept);
        // Nothing is drawn in this band, so its frame rows keep their processed pixels.
        if (columns_.empty()) continue;
        // Views the same area in both surfaces; c.left is a multiple of n by now, so the division
        // is exact.
        auto parts = [&](const SoftwarePlayback::Columns& c, PixelFrame& into, PixelFrame& shown) {
            into = {drawing.pixels + size_t(top) * size_t(drawing.pitch) + size_t(c.left), c.right - c.left, rows,
                    drawing.pitch};
            shown = {frame.pixels + size_t(top / n) * size_t(frame.pitch) + size_t(c.left / n),
                     (c.right - c.left) / n, rows / n, frame.pitch};
        };
        PixelFrame into, shown;
        // All runs get the processed picture before anything is played, since the commands blend
        // with what lies beneath them.
        for (const SoftwarePlayback::Columns& c : columns_) {
            parts(c, into, shown);
            spreadUp(shown, into, n);
        }
        playback_.play(list, from, drawing, top, top + rows);
        for (const SoftwarePlayback::Columns& c : columns_) {
            parts(c, into, shown);
            averageDown(into, shown, n);
        }
    }
    // Outside the runs the drawing surface still holds the picture from before the effects.
    drawingBehind_ = true;
}

void OffscreenCanvas::catchUpDrawing() {
    if (drawingBehind_) reloadFromFrame();
    drawingBehind_ = false;
}

void OffscreenCanvas::draw(const DrawList& list) {
    const auto& commands = list.commands();
    // Has to come first: repaintsFrame() and the playback calls below work on the list prepared
    // here.
    playback_.prepare(list, mapping());
    // A list that starts by painting every pixel draws anew, whatever the surface held.
    if (playback_.repaintsFrame(drawing_->w, drawing_->h))
        drawingBehind_ = false;
    else
        catchUpDrawing();
    // What was queued on the renderer lands after the copy back and before the list, so neither
    // hides it wrongly.
    SDL_RenderFlush(renderer_);
    const size_t end = commands.size();
    size_t next = 0;
    // For shapes, vignette, grayscale, text: the shapes are played in bands, both effects run back
    // to back, and the text goes over the processed picture. The first pass plays in bands even
    // when the list is empty or opens with an effect, so that what the drawing surface already
    // holds reaches the frame.
    for (;;) {
        size_t effect = next;
        while (effect < end && commands[effect].kind != DrawCommand::Kind::Effect) ++effect;
        // Nothing drawn between two effects: the frame already holds the first one's picture.
        // What follows an effect lands on the processed picture.
        if (next == 0 || (effect > next && drawing_ == frame_))
            playInBands(list, next);
        else if (effect > next)
            playOverProcessed(list, next);
        if (effect == end) break;
        applyDrawEffect(commands[effect], picture(), vignette_);
        next = effect + 1;
    }
}

// Any effect other than the vignette is run as grayscale, so a new kind needs its own branch here.
void applyDrawEffect(const DrawCommand& effect, PixelFrame picture, VignetteFilter& vignette) {
    if (effect.effect == DrawEffect::Vignette)
        vignette.apply(picture, effect.amount);
    else
        applyGrayscale(picture, effect.amount);
}

void OffscreenCanvas::reloadFromFrame() {
    if (drawing_ != frame_) spreadUp(pixelsOf(frame_), pixelsOf(drawing_), supersample_);
}

PixelFrame OffscreenCanvas::picture() const {
    SDL_Rect area;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer_, &area);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The viewport is measured on the drawing surface, hence the division. A 960x600 frame at
    // factor 2 has its picture at y = 60 there, which is y = 30 here, 540 rows high.
    auto toFrame = [this](float v) { return int(std::lround(v / float(supersample_))); };
    int x = std::clamp(toFrame(float(area.x) * scaleX), 0, frame_->w);
    int y = std::clamp(toFrame(float(area.y) * scaleY), 0, frame_->h);
    // Position and size are rounded separately, so the size is limited to what is left of the
    // frame beyond x and y.
    int w = std::clamp(toFrame(float(area.w) * scaleX), 0, frame_->w - x);
    int h = std::clamp(toFrame(float(area.h) * scaleY), 0, frame_->h - y);
    int pitch = frame_->pitch / 4;
    return {static_cast<uint32_t*>(frame_->pixels) + size_t(y) * size_t(pitch) + size_t(x), w, h, pitch};
}

// Coordinates are not checked. With supersampling, drawing done by hand through the renderer shows
// up here only after resolve().
uint32_t OffscreenCanvas::pixel(int x, int y) const { return pixelsOf(frame_).at(x, y); }

bool savePng(SDL_Surface* surface, const std::string& path) {
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        logError("cannot write screenshot ", path, ": ", IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
