#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
constexpr float kStatsInterval = 0.5f;
constexpr int kMouseTouchId = 0;
// Finger ids become touch ids above the mouse's.
int touchId(SDL_FingerID finger) { return int(finger & 0x3fffffff) + 1; }

// The largest 16:9 rectangle centred in a w x h area.
SDL_FRect letterbox(int w, int h) {
    float scale = std::min(float(w) / kLogicalWidth, float(h) / kLogicalHeight);
    float bw = kLogicalWidth * scale, bh = kLogicalHeight * scale;
    return {(float(w) - bw) * 0.5f, (float(h) - bh) * 0.5f, bw, bh};
}
} // namespace

Window::Window(Runtime& runtime, WindowOptions options) : runtime_(runtime), options_(std::move(options)) {
    // Touches arrive as finger events; synthesised mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("cannot open a window: ", SDL_GetError());
        return;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options_.resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        logError("cannot open a window: ", SDL_GetError());
        return;
    }
    Uint32 rendererFlags = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | rendererFlags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        logError("cannot draw into the window: ", SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        presentWaitsForDisplay_ = options_.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        displayFrame_ = 1.0f / float(mode.refresh_rate);
    open_ = true;

    RenderService& service = RenderService::of(runtime_);
    SDL_Surface* frame = service.frame();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame->w,
                                 frame->h);
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    service.setPresenter([this](SDL_Surface* f) { present(f); });
    logInfo("window ", options_.width, "x", options_.height, " via ", info.name,
            presentWaitsForDisplay_ ? ", in step with the display" : ", paced by a timer");
}

Window::~Window() {
    if (RenderService* service = runtime_.service<RenderService>()) {
        service->setPresenter(nullptr);
        service->setStatsText("");
    }
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::isOpen() const { return open_ && !runtime_.quitRequested(); }

bool Window::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    return isOpen();
}

void Window::handle(const SDL_Event& event) {
    Input& input = runtime_.input();
    switch (event.type) {
    case SDL_QUIT:
        open_ = false;
        runtime_.quit();
        break;
    case SDL_WINDOWEVENT:
        // Keys released while another window has focus would otherwise stay held.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.clear();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) break;
        bool down = event.type == SDL_KEYDOWN;
        if (down && event.key.keysym.sym == SDLK_F3) setStatsShown(!statsShown_);
        input.setKey(SDL_GetKeyName(event.key.keysym.sym), down);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            input.touchDown(kMouseTouchId, canvasPoint(float(event.button.x), float(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK)
            input.touchMove(kMouseTouchId, canvasPoint(float(event.motion.x), float(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) input.touchUp(kMouseTouchId);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: {
        // Fingers come as fractions of the window.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        Vec2 at = canvasPoint(event.tfinger.x * float(w), event.tfinger.y * float(h));
        if (event.type == SDL_FINGERDOWN)
            input.touchDown(touchId(event.tfinger.fingerId), at);
        else
            input.touchMove(touchId(event.tfinger.fingerId), at);
        break;
    }
    case SDL_FINGERUP:
        input.touchUp(touchId(event.tfinger.fingerId));
        break;
    default:
        break;
    }
}

Vec2 Window::canvasPoint(float windowX, float windowY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_FRect box = letterbox(w, h);
    if (box.w <= 0 || box.h <= 0) return {0, 0};
    return {(windowX - box.x) * kLogicalWidth / box.w, (windowY - box.y) * kLogicalHeight / box.h};
}

float Window::tick() {
    uint64_t now = SDL_GetPerformanceCounter();
    float frequency = float(SDL_GetPerformanceFrequency());
    if (lastTick_ == 0) {
        lastTick_ = now;
        return displayFrame_;
    }
    float seconds = float(now - lastTick_) / frequency;
    if (!presentWaitsForDisplay_ && seconds < displayFrame_) {
        SDL_Delay(Uint32((displayFrame_ - seconds) * 1000));
        now = SDL_GetPerformanceCounter();
        seconds = float(now - lastTick_) / frequency;
    }
    lastTick_ = now;
    updateStats(seconds);
    return seconds;
}

void Window::setStatsShown(bool shown) {
    statsShown_ = shown;
    statsClock_ = 0;
    statsFrames_ = 0;
    RenderService::of(runtime_).setStatsText(shown ? "… fps" : "");
}

void Window::updateStats(float seconds) {
    if (!statsShown_) return;
    // Averaged over half a second, so the text (and its cached texture) changes twice a second.
    statsClock_ += seconds;
    ++statsFrames_;
    if (statsClock_ < kStatsInterval) return;
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(0);
    text << float(statsFrames_) / statsClock_ << " fps  ";
    text.precision(1);
    text << 1000 * statsClock_ / float(statsFrames_) << " ms";
    RenderService::of(runtime_).setStatsText(text.str());
    statsClock_ = 0;
    statsFrames_ = 0;
}

void Window::present(SDL_Surface* frame) {
    if (!open_ || !texture_) return;
    SDL_UpdateTexture(texture_, nullptr, frame->pixels, frame->pitch);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_FRect box = letterbox(w, h);
    SDL_RenderCopyF(renderer_, texture_, nullptr, &box);
    SDL_RenderPresent(renderer_);
}

} // namespace engine
