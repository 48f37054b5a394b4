/*
 * Turns a scene into one draw list and hands it to the software canvas, a presenter or both. The
 * constructor installs onDrawSlot as the runtime's draw hook, which decides whether the frame
 * needs recording at all. recordScene resets the shared list, then draw_, text_ and direct calls
 * append to it, so the order of the calls is the order of the layers. The returned list is a
 * reference to that shared one and holds its content until the next recording.
 */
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

// draw_ and text_ are built from list_ and canvas_, so those two must stay declared before them in
// the class. The hook captures `this`, which ties it to the service's address and lifetime.
RenderService::RenderService(Runtime& runtime)
    : runtime_(runtime), draw_(list_, float(canvas_.supersample())),
      text_(list_, float(canvas_.supersample())) {
    runtime_.drawHook = [this](Scene& scene) { onDrawSlot(scene); };
}

void RenderService::onDrawSlot(Scene& scene) {
    // The index must match exactly, so a screenshot has to be requested before the draw slot of
    // its frame.
    bool screenshotDue = !screenshotPath_.empty() && runtime_.frameIndex() == screenshotFrame_;
    if (!presenter_ && !screenshotDue) return;
    recordScene(scene);
    if (screenshotDue) {
        // saveFrame reads the canvas, so the list is drawn there first, even when a presenter is
        // about to show the same list.
        canvas_.draw(list_);
        if (saveFrame(screenshotPath_))
            logInfo("screenshot of frame ", screenshotFrame_, " written to ", screenshotPath_);
        // Cleared whether or not the save worked: a request gets one attempt.
        screenshotPath_.clear();
    }
    if (presenter_) presenter_(list_);
}

void RenderService::screenshotAt(uint64_t frameIndex, std::string path) {
    screenshotFrame_ = frameIndex;
    screenshotPath_ = std::move(path);
}

void RenderService::setPresenter(std::function<void(const DrawList&)> presenter) {
    presenter_ = std::move(presenter);
}

bool RenderService::saveFrame(const std::string& path) const { return savePng(canvas_.frame(), path); }

void RenderService::drawScene(Scene& scene) { canvas_.draw(recordScene(scene)); }

const DrawList& RenderService::recordScene(Scene& scene) {
    list_.reset();
    const Camera* camera = Camera::main(scene);
    recordBackground(camera);

    refreshDrawables(scene);
    std::vector<Renderer*> renderers;
    for (Renderer* r : allRenderers_)
        if (r->object().activeInHierarchy() && r->enabled()) renderers.push_back(r);
    // Sorts this frame's own copy, leaving the cached list in scene order; the stable sort then
    // keeps that order among equal sortingOrder values.
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return a->sortingOrder < b->sortingOrder; });
    // With no camera the renderers still draw, through a default view.
    RenderContext context{draw_, text_, textures_, camera ? camera->view() : CameraView{}};
    for (Renderer* r : renderers) r->draw(context);

    recordCameraEffects(camera);
    // Overlays (the UI) go on the processed picture, drawn at full resolution like the world.
    for (ScreenOverlay* o : activeOverlays()) o->drawOverlay(context);
    if (!stats_.empty()) text_.draw(stats_, kStatsTextSize, kStatsColor, {kLogicalWidth - 8.0f, 6}, {1, 0});
    return list_;
}

void RenderService::recordBackground(const Camera* camera) {
    PixelFrame picture = canvas_.picture();
    bool letterboxed = picture.width != canvas_.width() || picture.height != canvas_.height();
    // Letterbox bars, and the whole picture when there is no camera to say otherwise; the
    // background covers the rest.
    if (letterboxed || !camera) list_.clear({0, 0, 0, 255});
    if (!camera) return;
    // The background is forced opaque, and the horizon colour's alpha serves as a mixing amount:
    // 0.25 puts the bottom edge a quarter of the way from the background colour to the horizon
    // colour.
    Color top = withAlpha(camera->backgroundColor, 1);
    Color bottom = camera->horizonColor.a > 0
                       ? lerp(top, withAlpha(camera->horizonColor, 1), camera->horizonColor.a)
                       : top;
    draw_.verticalGradient({0, 0, float(kLogicalWidth), float(kLogicalHeight)}, top, bottom);
}

void RenderService::recordCameraEffects(const Camera* camera) {
    if (!camera) return;
    // Effects are recorded in component order, which matters because a later one works on the
    // result of an earlier one.
    for (const auto& component : camera->object().components()) {
        if (!component->enabled()) continue;
        if (auto* vignette = dynamic_cast<const Vignette*>(component.get());
            vignette && vignette->intensity > 0)
            list_.effect(DrawEffect::Vignette, vignette->intensity);
        else if (auto* grayscale = dynamic_cast<const Grayscale*>(component.get()))
            list_.effect(DrawEffect::Grayscale, grayscale->rampOffset);
    }
}

void RenderService::refreshDrawables(Scene& scene) {
    // The cached raw pointers rely on the structure version changing whenever a component is added
    // or removed. Active and enabled states are not cached, so toggling them needs no new search.
    if (drawablesVersion_ == scene.structureVersion()) return;
    drawablesVersion_ = scene.structureVersion();
    allRenderers_ = scene.findAll<Renderer>(true);
    allOverlays_.clear();
    // ScreenOverlay does not derive from Component, so a cross-cast finds the component side,
    // needed later for object() and enabled(). An overlay without one is left out.
    for (ScreenOverlay* o : scene.findAll<ScreenOverlay>(true))
        if (auto* c = dynamic_cast<Component*>(o)) allOverlays_.push_back({o, c});
}

std::vector<ScreenOverlay*> RenderService::activeOverlays() const {
    std::vector<ScreenOverlay*> overlays;
    for (const Overlay& o : allOverlays_)
        if (o.component->object().activeInHierarchy() && o.component->enabled()) overlays.push_back(o.overlay);
    // overlayOrder() is virtual and called repeatedly while sorting, so an implementation must
    // return the same value throughout.
    std::stable_sort(overlays.begin(), overlays.end(), [](const ScreenOverlay* a, const ScreenOverlay* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    return overlays;
}

} // namespace engine
