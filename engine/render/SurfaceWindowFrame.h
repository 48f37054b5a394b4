#pragma once
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/WindowFrame.h"

#include <SDL2/SDL_video.h>

#include <memory>

namespace engine {

// Draws each frame with the headless canvas (the game's own rasteriser, supersampled) and copies it
// into the window's pixels (shared memory with the X server), with no renderer at all. For where
// the renderer would itself rasterise on the CPU: ours draws the same scene for less, and handing
// the driver a finished picture to draw again as a texture cost as much as drawing it. The window
// then shows exactly the pixels of screenshots and golden images.
class SurfaceWindowFrame final : public WindowFrame {
  public:
    // Call before the window's first surface is asked for, so that SDL keeps it in memory rather
    // than on a renderer.
    static void preferMemorySurface();
    // `window` outlives the frame and has no renderer.
    explicit SurfaceWindowFrame(SDL_Window* window);

    bool usable() const override { return usable_; }
    void present(const DrawList& list) override;
    std::vector<uint32_t> readPicture() override;

  private:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    // The canvas's picture, or a copy of it in the window's pixel format.
    SDL_Surface* inWindowFormat(const SDL_PixelFormat* format);

    SDL_Window* window_;
    OffscreenCanvas canvas_;
    bool usable_ = false;
    std::unique_ptr<SDL_Surface, FreeSurface> converted_;
    bool drawn_ = false;
};

} // namespace engine
