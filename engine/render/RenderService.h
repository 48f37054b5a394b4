#pragma once
#include "engine/runtime/Runtime.h"
#include "engine/render/Draw2D.h"
#include "engine/render/DrawList.h"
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
class Renderer;
class Component;

// The program's drawing. Each frame the scene is recorded into one draw list (background,
// renderers, the camera's image effects, screen overlays), which then feeds either back end: the
// offscreen software canvas (drawScene, screenshots, golden images) or a presenter (the window,
// drawing it with its accelerated renderer). Recording happens in each frame's draw slot when a
// window shows it or a screenshot is due; headless runs draw nothing unless asked, so they stay
// fast.
class RenderService : public Service {
  public:
    // The runtime's service, made on first use.
    static RenderService& of(Runtime& runtime);

    explicit RenderService(Runtime& runtime);

    // Records the whole frame and draws it on the software canvas.
    void drawScene(Scene& scene);
    // Records the whole frame into drawList() only.
    const DrawList& recordScene(Scene& scene);
    const DrawList& drawList() const { return list_; }

    OffscreenCanvas& canvas() { return canvas_; }
    SDL_Surface* frame() const { return canvas_.frame(); }
    Draw2D& draw() { return draw_; }
    TextCache& text() { return text_; }
    TextureLibrary& textures() { return textures_; }

    // Writes the last drawn frame; false (logged) when the file cannot be written.
    bool saveFrame(const std::string& path) const;
    // Draws and saves the frame of the given index (Runtime::frameIndex() during that frame).
    void screenshotAt(uint64_t frameIndex, std::string path);
    // The window's way in: called with each recorded frame. Empty: only screenshots draw.
    void setPresenter(std::function<void(const DrawList&)> presenter);
    // A line shown in the top right corner over everything (frame statistics); empty hides it.
    void setStatsText(std::string text) { stats_ = std::move(text); }

  private:
    void onDrawSlot(Scene& scene);
    void recordBackground(const Camera* camera);
    void recordCameraEffects(const Camera* camera);
    // The scene's renderers and overlays, inactive objects' included, gathered again only when
    // the scene's structure changed; each frame takes the active ones from it in scene order.
    void refreshDrawables(Scene& scene);
    std::vector<ScreenOverlay*> activeOverlays() const;

    Runtime& runtime_;
    OffscreenCanvas canvas_;
    DrawList list_;
    Draw2D draw_;
    TextCache text_;
    TextureLibrary textures_;
    std::string stats_;
    std::function<void(const DrawList&)> presenter_;
    uint64_t screenshotFrame_ = 0;
    std::string screenshotPath_;
    struct Overlay {
        ScreenOverlay* overlay;
        const Component* component;
    };
    std::vector<Renderer*> allRenderers_;
    std::vector<Overlay> allOverlays_;
    uint64_t drawablesVersion_ = 0;
};

} // namespace engine
