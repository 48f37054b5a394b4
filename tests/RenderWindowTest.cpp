#include "RenderPixels.h"

#include "engine/runtime/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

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
    Runtime rt;
    SceneFile::loadText(rt.scene(), R"({"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "backgroundColor": "#204060"}]})",
                        "window-test.json");
    // Twice the canvas: mouse positions must come back in canvas units. Supersampled, so the shown
    // picture can be read back.
    Window window(rt, {.width = 1920, .height = 1080, .vsync = false, .multisample = 0});
    ASSERT_TRUE(window.isOpen());

    key(SDLK_RIGHT, true);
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
    EXPECT_EQ(RenderService::of(rt).canvas().pixel(480, 270), 0u) << "with its own renderer, not in software";

    key(SDLK_RIGHT, false);
    mouse(SDL_MOUSEBUTTONUP, 960, 540);
    key(SDLK_F3, true);
    window.pollEvents();
    EXPECT_TRUE(window.statsShown());
    rt.frame(window.tick());
    EXPECT_FALSE(rt.input().keyHeld("Right"));
    ASSERT_EQ(rt.input().touchCount(), 1);
    EXPECT_EQ(rt.input().touches()[0].phase, TouchPhase::Ended);
    // The statistics line sits in the top right corner.
    shown = window.readPicture();
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 840; x < 960; ++x) lit += red(shown[size_t(y * kLogicalWidth + x)]) > 150;
    EXPECT_GT(lit, 20);

    push(SDL_Event{.type = SDL_QUIT});
    EXPECT_FALSE(window.pollEvents());
    EXPECT_TRUE(rt.quitRequested());
}
