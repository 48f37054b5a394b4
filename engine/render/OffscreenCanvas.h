#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/SoftwarePlayback.h"

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The game draws on a 16:9 logical canvas of 960x540 units, letterboxed into the frame. Chosen
// over 1920x1080 so the software renderer (the reference for headless runs and golden images)
// stays cheap; a window shows the frame scaled.
constexpr int kLogicalWidth = 960;
constexpr int kLogicalHeight = 540;

// Drawing on memory surfaces with our own rasteriser: needs no display and no SDL_Init, and draws
// the same bytes on every machine. Drawing goes to a surface `supersample` times the frame size in
// each direction, which resolve() averages down into the frame: the rasteriser has no
// anti-aliasing of its own, and this gives every edge and glyph smooth steps. Frame format ARGB8888.
class OffscreenCanvas {
  public:
    explicit OffscreenCanvas(int width = kLogicalWidth, int height = kLogicalHeight, int supersample = 2);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // An SDL software renderer on the drawing surface, for drawing by hand (tests clear through it).
    // Its logical size and viewport say where draw lists land; what it queued is drawn before them.
    SDL_Renderer* renderer() const { return renderer_; }
    int supersample() const { return supersample_; }

    // Plays a whole frame's list, its image effects included, and resolves it: frame() then holds
    // the picture. A list that does not start by painting every pixel draws over the last picture.
    void draw(const DrawList& list);

    // Ends the frame's drawing: flushes it and averages it into frame(). Image effects and reads
    // come after this.
    void resolve();

    // Copies the frame back into the drawing surface, so that drawing after image effects lands on
    // the processed picture; the next resolve() gives the same pixels where nothing new was drawn.
    void reloadFromFrame();

    SDL_Surface* frame() const { return frame_; }
    // The letterboxed picture inside the frame, where image effects apply.
    PixelFrame picture() const;
    int width() const { return frame_->w; }
    int height() const { return frame_->h; }
    uint32_t pixel(int x, int y) const;

  private:
    CanvasMapping mapping() const;
    // Plays the commands from `from` up to the next effect and averages them into the frame.
    void playInBands(const DrawList& list, size_t from);
    // The same over a processed picture: only where those commands draw is the frame spread up,
    // drawn over and averaged again; the rest of the frame is final as it is.
    void playOverProcessed(const DrawList& list, size_t from);
    // Brings the drawing surface up to the frame where playOverProcessed() left it behind.
    void catchUpDrawing();

    SDL_Surface* frame_ = nullptr;
    SDL_Surface* drawing_ = nullptr; // the frame itself when not supersampled
    SDL_Renderer* renderer_ = nullptr;
    int supersample_ = 1;
    SoftwarePlayback playback_;
    std::vector<SoftwarePlayback::Columns> columns_; // the UI's runs in a band, reused
    bool drawingBehind_ = false; // parts of the drawing surface are older than the frame
    VignetteFilter vignette_;
};

// Runs one effect command on an averaged picture.
void applyDrawEffect(const DrawCommand& effect, PixelFrame picture, VignetteFilter& vignette);

// Writes a PNG file; false (with a logged error naming the path) when writing fails.
bool savePng(SDL_Surface* surface, const std::string& path);

} // namespace engine
