#pragma once
#include "engine/core/Math.h"
#include "engine/input/GameControllers.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/WindowFrame.h"

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

class Runtime;

struct WindowOptions {
    int width = kLogicalWidth;
    int height = kLogicalHeight;
    bool resizable = true;
    // Waits for the display's refresh on present; paced by a timer where the driver cannot.
    bool vsync = true;
    // Samples per pixel asked of the driver for smooth edges; each frame is drawn straight into the
    // window. 0: drawn into a supersampled render target instead. Neither where the driver
    // rasterises on the CPU: the game's canvas draws there, supersampled.
    int multisample = 4;
    std::string title = "ragride";
};

// A desktop window that shows every frame the runtime draws, letterboxed at any size, and feeds
// keys, mouse and touches into the runtime's input. On a GPU, frames are drawn by the window's own
// renderer from the frame's draw list; where the renderer would rasterise on the CPU, the game's own
// rasteriser draws them and the window shows its pixels (WindowFrame.h). F3 shows frame statistics.
// The frame loop stays with the program:
//
//     engine::Window window(runtime);
//     while (window.pollEvents()) runtime.frame(window.tick());
//
// One window per program; construct it on the main thread after the runtime.
class Window {
  public:
    explicit Window(Runtime& runtime, WindowOptions options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when no window could be opened (logged), once the user closed it, or once the runtime
    // asked to quit.
    bool isOpen() const;
    // Handles every pending event; returns isOpen().
    bool pollEvents();
    // Real seconds since the previous call (the first call gives one display frame).
    float tick();

    bool statsShown() const { return statsShown_; }
    void setStatsShown(bool shown);

    // The last frame shown, averaged to canvas size (ARGB8888, row-major); empty when none was.
    std::vector<uint32_t> readPicture();

  private:
    // (Re)creates window and renderer; false, leaving what failed null, on failure.
    bool openSurface(int samples);
    bool rasterisesOnCpu() const;
    GameControllers pads_; // game pads, plugged in before or while the game runs
    void handle(const SDL_Event& event);
    void present(const DrawList& list);
    // Canvas point of a window position (in window coordinates, as mouse events give them).
    Vec2 canvasPoint(float windowX, float windowY) const;
    void updateStats(float seconds);
    // With RAGRIDE_LOG_FPS set: a log line each second with the frame rate and the slowest frame.
    void logFrameRate(float seconds);

    Runtime& runtime_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WindowFrame> frame_;
    bool open_ = false;
    bool shown_ = false;
    bool presentWaitsForDisplay_ = false;
    float displayFrame_ = 1.0f / 60;
    uint64_t lastTick_ = 0;
    bool statsShown_ = false;
    float statsClock_ = 0;
    int statsFrames_ = 0;
    bool logFrameRate_ = false;
    float rateClock_ = 0;
    int rateFrames_ = 0;
    float slowestFrame_ = 0;
};

} // namespace engine
