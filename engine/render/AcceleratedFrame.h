#pragma once
#include "engine/render/CoveredRows.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/SdlDrawPlayback.h"

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <vector>

namespace engine {

// Draws a frame's DrawList with an SDL renderer (the window's accelerated one), in one of two ways:
//  - supersample > 1 (needs render targets): the scene goes into a target `supersample` times the
//    logical canvas, then scaled into the caller's box with linear filtering, so edges come out
//    smooth as on the software canvas;
//  - supersample 1: straight into the box at its own resolution, one pass over its pixels; edges
//    are smooth when the window was made with multisampling. The cheap way where the "GPU" is
//    itself a CPU rasteriser.
// Image effects: a vignette alone is multiplied in (its darkening, without the software canvas's
// slight colour fringe), since reading pictures back stalls a GPU; anything else reads the
// picture back, processes it like the software canvas does and puts it back before the overlays.
class AcceleratedFrame {
  public:
    explicit AcceleratedFrame(SDL_Renderer* renderer, int supersample = 2);
    ~AcceleratedFrame();
    AcceleratedFrame(const AcceleratedFrame&) = delete;
    AcceleratedFrame& operator=(const AcceleratedFrame&) = delete;

    // False when supersampling was asked for and the renderer cannot draw into textures; draw()
    // then does nothing.
    bool usable() const { return supersample_ == 1 || world_ != nullptr; }
    int supersample() const { return supersample_; }

    // Draws `list` and shows it in `box` (output pixels) of the renderer's current target. Leaves
    // the renderer's target, scale and viewport as it found them (the default target, scale 1).
    void draw(const DrawList& list, SDL_FRect box);

    // The finished picture averaged to canvas size (ARGB8888, row-major); for tests and captures.
    // Supersampled only: drawing straight into the box leaves nothing to read after a present.
    std::vector<uint32_t> readPicture();

  private:
    void runEffects(const DrawList& list, size_t& next);
    void runEffectsInBox(const DrawList& list, size_t& next, SDL_FRect box);
    void averageInto(SDL_Texture* target);
    void applyEffects(const DrawList& list, size_t& next, PixelFrame picture);
    // Draws a run of vignette-only effects as a multiplied mask over `area` (null: the whole
    // target); false, drawing nothing, when the run holds another effect.
    bool multiplyVignette(const DrawList& list, size_t& next, const SDL_Rect* area);

    // The first gradient of the world (the camera's background) is drawn only in the rows that
    // later full-width opaque rectangles (a level's sky) leave open.
    void findBackground(const DrawList& list);
    bool clipBackground(const DrawCommand& c);

    SDL_Renderer* renderer_;
    int supersample_;
    bool backgroundPending_ = false; // this frame's background is still to come
    RowBand backgroundRows_; // the rows of it to draw
    DrawList single_; // the background alone, to draw it clipped
    SdlDrawPlayback playback_;
    SDL_Texture* world_ = nullptr;        // the scene, supersampled
    SDL_Texture* averaged_ = nullptr;     // canvas size, for reading back
    SDL_Texture* processed_ = nullptr;    // canvas size, the picture after the effects
    SDL_Texture* boxProcessed_ = nullptr; // box size, for drawing straight into the box
    int boxWidth_ = 0, boxHeight_ = 0;
    SDL_Texture* mask_ = nullptr; // canvas size, the vignette's darkening
    float maskIntensity_ = -1;
    std::vector<uint32_t> maskPixels_;
    std::vector<SDL_Rect> maskTiles_; // the parts of the mask that darken
    VignetteFilter vignette_;
    std::vector<uint32_t> pixels_;
};

} // namespace engine
