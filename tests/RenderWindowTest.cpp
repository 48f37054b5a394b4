/*
 * Drives a real SDL window without a display and checks both directions: SDL events pushed into
 * the queue must reach the runtime's input, and the drawn frame must be readable back from the
 * window. The first test goes through Window in both drawing ways, polling events before each
 * frame so that the frame sees them. The second hands one draw list to a SurfaceWindowFrame and to
 * an OffscreenCanvas and compares their pixels at several window sizes. The fixture picks the
 * video driver through the environment, which has to happen before SDL video starts.
 */
#include "RenderPixels.h"

#include "engine/render/RenderService.h"
#include "engine/render/SurfaceWindowFrame.h"
#include "engine/render/Window.h"
#include "engine/runtime/Engine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

using namespace engine;
using namespace render_test;

namespace {

// SDL's offscreen video driver: a real window and renderer without a display.
class RenderWindow : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        push(e);
    }
    // SDL_Event is a union, so for a motion event the motion fields are written last, over the
    // button fields; the motion is sent as a drag with the left button held.
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        if (type == SDL_MOUSEMOTION) {
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x, e.motion.y = y;
        }
        push(e);
    }
};

} // namespace

TEST_F(RenderWindow, FeedsInputAndShowsFrames) {
    // Both ways of drawing: the window's renderer, and the game's canvas shown in the window.
    for (const char* way : {"renderer", "canvas"}) {
        SCOPED_TRACE(way);
        setenv("RAGRIDE_WINDOW_DRAWING", way, 1);
        Runtime rt;
        SceneFile::loadText(rt.scene(), R"({"name": "Cam", "tag": "MainCamera", "components": [
            {"type": "Camera", "backgroundColor": "#204060"}]})",
                            "window-test.json");
        // Twice the canvas: mouse positions must come back in canvas units. Supersampled, so the shown
        // picture can be read back.
        Window window(rt, {.width = 1920, .height = 1080, .vsync = false, .multisample = 0});
        ASSERT_TRUE(window.isOpen());

        key(SDLK_RIGHT, true);
        // The centre of the 1920x1080 window: halved, it must arrive as (480, 270) on the 960x540
        // canvas.
        mouse(SDL_MOUSEBUTTONDOWN, 960, 540);
        ASSERT_TRUE(window.pollEvents());
        rt.frame(window.tick());
        EXPECT_TRUE(rt.input().keyHeld("Right"));
        EXPECT_TRUE(rt.input().held("Jump")) << "Right is the gas binding";
        ASSERT_EQ(rt.input().touchCount(), 1);
        EXPECT_NEAR(rt.input().touches()[0].position.x, 480, 1);
        EXPECT_NEAR(rt.input().touches()[0].position.y, 270, 1);
        std::vector<uint32_t> shown = window.readPicture();
        ASSERT_EQ(shown.size(), size_t(kLogicalWidth) * kLogicalHeight) << "a window draws every frame";
        EXPECT_EQ(shown[270 * kLogicalWidth + 480], 0xff204060u);
        EXPECT_EQ(RenderService::of(rt).canvas().pixel(480, 270), 0u)
            << "with its own renderer, not in software";

        key(SDLK_RIGHT, false);
        mouse(SDL_MOUSEBUTTONUP, 960, 540);
        key(SDLK_F3, true);
        window.pollEvents();
        EXPECT_TRUE(window.statsShown());
        rt.frame(window.tick());
        EXPECT_FALSE(rt.input().keyHeld("Right"));
        // The released touch is still listed in this frame, with phase Ended, so the count is 1
        // and not yet 0.
        ASSERT_EQ(rt.input().touchCount(), 1);
        EXPECT_EQ(rt.input().touches()[0].phase, TouchPhase::Ended);
        // The statistics line sits in the top right corner.
        shown = window.readPicture();
        // Counts bright pixels in a 120 by 30 corner. The background's red is 0x20, or 32, well
        // below 150, so a counted pixel must have been drawn over it.
        int lit = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 840; x < 960; ++x) lit += red(shown[size_t(y * kLogicalWidth + x)]) > 150;
        EXPECT_GT(lit, 20);

        push(SDL_Event{.type = SDL_QUIT});
        EXPECT_FALSE(window.pollEvents());
        EXPECT_TRUE(rt.quitRequested());
    }
    unsetenv("RAGRIDE_WINDOW_DRAWING");
}

// Where the window's renderer would draw on the CPU, the game's canvas draws and the window shows
// its pixels: unchanged at the canvas's own size, scaled into the letterbox otherwise.
TEST_F(RenderWindow, SurfaceFrameShowsTheCanvasPicture) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    DrawList list;
    list.clear({30, 90, 200, 255});
    const SDL_Vertex v[3] = {{{0, 0}, {250, 40, 40, 255}, {0, 0}},
                             {{960, 200}, {250, 250, 60, 255}, {0, 0}},
                             {{100, 540}, {40, 200, 90, 255}, {0, 0}}};
    const int i[3] = {0, 1, 2};
    list.triangles(v, i, nullptr, SDL_BLENDMODE_NONE);
    OffscreenCanvas reference;
    reference.draw(list);

    struct Case {
        int w, h;
    };
    // The canvas's own size, an exact doubling, and a shape taller than the canvas: 1200 / 960 is
    // a scale of 1.25, so the picture takes 675 of 900 rows and bars fill the rest.
    for (Case c : {Case{kLogicalWidth, kLogicalHeight}, Case{1920, 1080}, Case{1200, 900}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_Window* sdlWindow = SDL_CreateWindow("t", 0, 0, c.w, c.h, SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
        SurfaceWindowFrame::preferMemorySurface();
        {
            // The inner scope ends the frame's life before its SDL window is destroyed.
            SurfaceWindowFrame frame(sdlWindow);
            ASSERT_TRUE(frame.usable());
            frame.present(list);
            EXPECT_EQ(frame.readPicture().size(), size_t(kLogicalWidth) * kLogicalHeight);
            SDL_Surface* shown = SDL_GetWindowSurface(sdlWindow);
            ASSERT_NE(shown, nullptr);
            const SDL_FRect box = letterbox(c.w, c.h);
            // The pitch is in bytes, so the row is found on a byte pointer before it is read as
            // 32-bit pixels. SDL_GetRGB applies the surface's format, so channel order does not
            // matter.
            auto at = [&](int x, int y) {
                uint8_t r, g, b;
                const auto* row =
                    static_cast<const uint8_t*>(shown->pixels) + size_t(y) * size_t(shown->pitch);
                SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], shown->format, &r, &g, &b);
                return std::array<int, 3>{r, g, b};
            };
            // (480, 270) and (300, 150) lie inside the triangle; the other two points show the
            // clear colour.
            for (auto [cx, cy] :
                 {std::pair{480, 270}, std::pair{40, 500}, std::pair{900, 20}, std::pair{300, 150}}) {
                // Maps the centre of a canvas pixel into the window. At 1920 wide, column 480
                // gives 480.5 * 2 = 961, inside the two columns it covers and not on the border
                // with column 479.
                const int x = int(box.x + (float(cx) + 0.5f) * box.w / kLogicalWidth);
                const int y = int(box.y + (float(cy) + 0.5f) * box.h / kLogicalHeight);
                const uint32_t want = reference.pixel(cx, cy);
                const auto got = at(x, y);
                const int tolerance = c.w == kLogicalWidth ? 0 : 24; // scaling blends neighbours at edges
                EXPECT_NEAR(got[0], int(red(want)), tolerance) << cx << "," << cy;
                EXPECT_NEAR(got[1], int(green(want)), tolerance) << cx << "," << cy;
                EXPECT_NEAR(got[2], int(blue(want)), tolerance) << cx << "," << cy;
            }
            if (box.y >= 1) {
                EXPECT_EQ(at(c.w / 2, 0), (std::array<int, 3>{0, 0, 0})) << "the letterbox's bars";
            }
        }
        SDL_DestroyWindow(sdlWindow);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
