#include "engine/render/RenderService.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kStatsTextSize = 14;
const Color kStatsColor{1, 1, 1, 0.85f};
} // namespace

RenderService& RenderService::of(Runtime& runtime) {
    if (RenderService* s = runtime.service<RenderService>()) return *s;
    return runtime.setService(std::make_unique<RenderService>(runtime));
}

RenderService::RenderService(Runtime& runtime)
    : runtime_(runtime), draw_(canvas_.renderer()), text_(canvas_.renderer()), textures_(canvas_.renderer()) {
    runtime_.drawHook = [this](Scene& scene) { onDrawSlot(scene); };
}

void RenderService::onDrawSlot(Scene& scene) {
    bool screenshotDue = !screenshotPath_.empty() && runtime_.frameIndex() == screenshotFrame_;
    if (!presenter_ && !screenshotDue) return;
    drawScene(scene);
    if (screenshotDue) {
        if (saveFrame(screenshotPath_))
            logInfo("screenshot of frame ", screenshotFrame_, " written to ", screenshotPath_);
        screenshotPath_.clear();
    }
    if (presenter_) presenter_(canvas_.frame());
}

void RenderService::screenshotAt(uint64_t frameIndex, std::string path) {
    screenshotFrame_ = frameIndex;
    screenshotPath_ = std::move(path);
}

void RenderService::setPresenter(std::function<void(SDL_Surface*)> presenter) {
    presenter_ = std::move(presenter);
}

bool RenderService::saveFrame(const std::string& path) const { return savePng(canvas_.frame(), path); }

void RenderService::drawScene(Scene& scene) {
    const Camera* camera = Camera::main(scene);
    drawBackground(scene, camera);

    std::vector<Renderer*> renderers;
    for (Renderer* r : scene.findAll<Renderer>())
        if (r->enabled()) renderers.push_back(r);
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return a->sortingOrder < b->sortingOrder; });
    RenderContext context{draw_, text_, textures_, camera ? camera->view() : CameraView{}};
    for (Renderer* r : renderers) r->draw(context);

    bool processed = applyCameraEffects(camera);
    std::vector<ScreenOverlay*> overlays = activeOverlays(scene);
    if (overlays.empty() && stats_.empty()) {
        if (!processed) canvas_.resolve();
        return;
    }
    // Overlays (the UI) go on the processed picture, drawn at full resolution like the world.
    if (processed) canvas_.reloadFromFrame();
    for (ScreenOverlay* o : overlays) o->drawOverlay(context);
    if (!stats_.empty()) text_.draw(stats_, kStatsTextSize, kStatsColor, {kLogicalWidth - 8.0f, 6}, {1, 0});
    canvas_.resolve();
}

void RenderService::drawBackground(Scene&, const Camera* camera) {
    SDL_Renderer* r = canvas_.renderer();
    PixelFrame picture = canvas_.picture();
    bool letterboxed = picture.width != canvas_.width() || picture.height != canvas_.height();
    // Letterbox bars, and the whole picture when there is no camera to say otherwise; the
    // background covers the rest.
    if (letterboxed || !camera) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    if (!camera) return;
    Color top = withAlpha(camera->backgroundColor, 1);
    Color bottom = camera->horizonColor.a > 0
                       ? lerp(top, withAlpha(camera->horizonColor, 1), camera->horizonColor.a)
                       : top;
    draw_.verticalGradient({0, 0, float(kLogicalWidth), float(kLogicalHeight)}, top, bottom);
}

bool RenderService::applyCameraEffects(const Camera* camera) {
    if (!camera) return false;
    bool resolved = false;
    for (const auto& component : camera->object().components()) {
        if (!component->enabled()) continue;
        auto* vignette = dynamic_cast<const Vignette*>(component.get());
        auto* grayscale = dynamic_cast<const Grayscale*>(component.get());
        if ((!vignette || vignette->intensity <= 0) && !grayscale) continue;
        if (!resolved) canvas_.resolve();
        resolved = true;
        if (vignette)
            vignette_.apply(canvas_.picture(), vignette->intensity);
        else
            applyGrayscale(canvas_.picture(), grayscale->rampOffset);
    }
    return resolved;
}

std::vector<ScreenOverlay*> RenderService::activeOverlays(Scene& scene) {
    std::vector<ScreenOverlay*> overlays;
    for (ScreenOverlay* o : scene.findAll<ScreenOverlay>())
        if (auto* c = dynamic_cast<Component*>(o); c && c->enabled()) overlays.push_back(o);
    std::stable_sort(overlays.begin(), overlays.end(), [](const ScreenOverlay* a, const ScreenOverlay* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    return overlays;
}

} // namespace engine
