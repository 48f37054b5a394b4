#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/render/RendererWindowFrame.h"
#include "engine/render/SurfaceWindowFrame.h"
#include "engine/runtime/Runtime.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace engine {

namespace {
constexpr float kStatsInterval = 0.5f;
constexpr int kMouseTouchId = 0;
// Rasteriser threads for Mesa's llvmpipe (read when the first context is made; a value in the
// environment wins). Its default, one per core, spends more CPU waking and waiting on threads than
// drawing a 2D frame. One is cheapest but misses frames on the final level on a busy machine; two
// keep 60 fps there at about two-thirds of the CPU of one per core.
constexpr const char* kCpuRasteriserThreads = "2";
// Finger ids become touch ids above the mouse's.
int touchId(SDL_FingerID finger) { return int(finger & 0x3fffffff) + 1; }

// Whether the game's canvas draws the window's frames (shown in the window's own pixels) rather than
// the window's renderer: where the renderer draws on the CPU anyway, unless RAGRIDE_WINDOW_DRAWING
// says "canvas" or "renderer" (for measuring one against the other).
bool canvasDraws(bool rendererOnCpu) {
    const char* asked = std::getenv("RAGRIDE_WINDOW_DRAWING");
    const std::string_view way = asked ? asked : "";
    if (way == "canvas" || way == "renderer") return way == "canvas";
    if (!way.empty()) logWarn("RAGRIDE_WINDOW_DRAWING: unknown way \"", way, "\"; use canvas or renderer");
    return rendererOnCpu;
}

} // namespace

Window::Window(Runtime& runtime, WindowOptions options) : runtime_(runtime), options_(std::move(options)) {
    // Touches arrive as finger events; synthesised mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    setenv("LP_NUM_THREADS", kCpuRasteriserThreads, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("cannot open a window: ", SDL_GetError());
        return;
    }
    pads_.start();
    int samples = options_.multisample > 1 ? options_.multisample : 0;
    if (!openSurface(samples) && samples > 0) openSurface(samples = 0);
    // Multisampling on a rasteriser that runs on the CPU (Mesa's, under Xvfb) costs more than the
    // whole game, and so does its drawing: there the game's own rasteriser draws each frame.
    const bool cpuRenderer = renderer_ && rasterisesOnCpu();
    if (cpuRenderer && samples > 0) openSurface(samples = 0);
    if (!window_) {
        logError("cannot open a window: ", SDL_GetError());
        return;
    }
    if (!renderer_) {
        logError("cannot draw into the window: ", SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        presentWaitsForDisplay_ = options_.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        displayFrame_ = 1.0f / float(mode.refresh_rate);
    open_ = true;
    logFrameRate_ = std::getenv("RAGRIDE_LOG_FPS") != nullptr;

    // Straight into the window only through OpenGL, where multisampling is the driver's; multisample
    // 0 draws into a supersampled target. Where nothing but the CPU draws (SDL's software renderer,
    // Mesa's), the game's own rasteriser is cheaper than the renderer's.
    bool gl = info.name && std::string_view(info.name).starts_with("opengl");
    if (!gl || SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) != 0) samples = 0;
    bool direct = gl && options_.multisample > 0;
    std::string way;
    if (canvasDraws(!gl || cpuRenderer)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        SurfaceWindowFrame::preferMemorySurface();
        frame_ = std::make_unique<SurfaceWindowFrame>(window_);
        presentWaitsForDisplay_ = false;
        way = ", drawn by the game's rasteriser, supersampled";
        if (!frame_->usable()) {
            logWarn("the window falls back to its renderer");
            frame_.reset();
            if (!openSurface(samples) || SDL_GetRendererInfo(renderer_, &info) != 0) {
                logError("cannot draw into the window: ", SDL_GetError());
                open_ = false;
                return;
            }
            presentWaitsForDisplay_ = options_.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        }
    }
    if (!frame_) {
        frame_ = std::make_unique<RendererWindowFrame>(renderer_, direct ? 1 : 2);
        way = direct ? (samples > 1 ? ", " + std::to_string(samples) + " samples a pixel"
                                    : ", one sample a pixel")
                     : std::string(", supersampled");
    }
    RenderService& service = RenderService::of(runtime_);
    service.setPresenter([this](const DrawList& list) { present(list); });
    logInfo("window ", options_.width, "x", options_.height, " via ", info.name ? info.name : "?", way,
            presentWaitsForDisplay_ ? ", in step with the display" : ", paced by a timer");
}

Window::~Window() {
    if (RenderService* service = runtime_.service<RenderService>()) {
        service->setPresenter(nullptr);
        service->setStatsText("");
    }
    frame_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::openSurface(int samples) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options_.resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) return false;
    Uint32 rendererFlags = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | rendererFlags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
}

bool Window::rasterisesOnCpu() const {
    // An OpenGL renderer's context is current; its name says who draws.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name ||
        !std::string_view(info.name).starts_with("opengl"))
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    std::string_view n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("Software") != n.npos;
}

bool Window::isOpen() const { return open_ && !runtime_.quitRequested(); }

bool Window::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    return isOpen();
}

void Window::handle(const SDL_Event& event) {
    Input& input = runtime_.input();
    if (pads_.handle(event, input)) return;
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
    logFrameRate(seconds);
    return seconds;
}

void Window::logFrameRate(float seconds) {
    if (!logFrameRate_) return;
    rateClock_ += seconds;
    ++rateFrames_;
    slowestFrame_ = std::max(slowestFrame_, seconds);
    if (rateClock_ < 1) return;
    logInfo("window: ", std::lround(float(rateFrames_) / rateClock_), " fps, slowest frame ",
            std::lround(slowestFrame_ * 1000), " ms");
    rateClock_ = 0;
    rateFrames_ = 0;
    slowestFrame_ = 0;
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

void Window::present(const DrawList& list) {
    if (!open_ || !frame_) return;
    frame_->present(list);
    shown_ = true;
}

std::vector<uint32_t> Window::readPicture() {
    if (!frame_ || !shown_) return {};
    return frame_->readPicture();
}

} // namespace engine
