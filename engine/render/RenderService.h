#pragma once
#include "engine/runtime/Runtime.h"
#include "engine/render/Draw2D.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/TextCache.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Camera;
class ScreenOverlay;

// The program's drawing: one offscreen software canvas for the whole run, with its text and texture
// caches. A scene is drawn into it on demand (drawScene) or, once attached to the runtime, in each
// frame's draw slot when a window shows it or a screenshot is due. Headless runs draw nothing
// unless asked, so they stay fast.
class RenderService : public Service {
  public:
    // The runtime's service, made on first use.
    static RenderService& of(Runtime& runtime);

    explicit RenderService(Runtime& runtime);

    // Draws the whole frame: background, renderers, the camera's image effects, screen overlays.
    void drawScene(Scene& scene);

    OffscreenCanvas& canvas() { return canvas_; }
    SDL_Surface* frame() const { return canvas_.frame(); }
    Draw2D& draw() { return draw_; }
    TextCache& text() { return text_; }
    TextureLibrary& textures() { return textures_; }

    // Writes the last drawn frame; false (logged) when the file cannot be written.
    bool saveFrame(const std::string& path) const;
    // Draws and saves the frame of the given index (Runtime::frameIndex() during that frame).
    void screenshotAt(uint64_t frameIndex, std::string path);
    // The window's way in: called with each drawn frame. Empty: only screenshots draw.
    void setPresenter(std::function<void(SDL_Surface*)> presenter);
    // A line shown in the top right corner over everything (frame statistics); empty hides it.
    void setStatsText(std::string text) { stats_ = std::move(text); }

  private:
    void onDrawSlot(Scene& scene);
    void drawBackground(Scene& scene, const Camera* camera);
    bool applyCameraEffects(const Camera* camera);
    static std::vector<ScreenOverlay*> activeOverlays(Scene& scene);

    Runtime& runtime_;
    OffscreenCanvas canvas_;
    Draw2D draw_;
    TextCache text_;
    TextureLibrary textures_;
    VignetteFilter vignette_;
    std::string stats_;
    std::function<void(SDL_Surface*)> presenter_;
    uint64_t screenshotFrame_ = 0;
    std::string screenshotPath_;
};

} // namespace engine
