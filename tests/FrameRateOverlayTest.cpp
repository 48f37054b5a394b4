// The frame-rate overlays: the mean of per-frame rates over half-second intervals, in real frames per
// second whatever the time scale, frames of no duration left out, and the label drawn top left.
#include <cmath>

#include "GameTestSupport.h"
#include "RenderPixels.h"
#include "engine/render/RenderService.h"
#include "game/samples/FrameRateOverlay.h"

using namespace engine;
using game::FrameRateOverlay;

namespace {

class FrameRateOverlayTest : public gametest::GameTest {
  protected:
    // Each call adds one more overlay object; earlier ones stay but are not looked at.
    FrameRateOverlay& overlay(const char* type = "BasicGUI") {
        const std::string name = "Fps" + std::to_string(count++);
        load(R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + "\"}]}");
        return *find(name).get<FrameRateOverlay>();
    }
    int count = 0;
};

TEST_F(FrameRateOverlayTest, ReadsTheMeanPerFrameRateOfEachFinishedInterval) {
    struct Case {
        const char* name;
        float timeScale;
        std::vector<float> realFrames; // real seconds, repeated in turn
        int frames;
        float reading;
    } cases[] = {
        {"steady 30", 1, {1 / 30.f}, 16, 30},
        {"steady 30 in slow motion: the interval lasts a real second", 0.5f, {1 / 30.f}, 31, 30},
        {"0.1 s and 0.025 s in turn: the mean of 10 and 40, not 8 frames in 0.5 s", 1, {0.1f, 0.025f}, 8, 25},
        {"before the first interval ends", 1, {1 / 30.f}, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.time().timeScale = c.timeScale;
        FrameRateOverlay& o = overlay();
        for (int i = 0; i < c.frames; ++i) frames(1, c.realFrames[size_t(i) % c.realFrames.size()]);
        EXPECT_NEAR(o.fps, c.reading, 0.01f);
        EXPECT_EQ(
            o.reading(), "FPS: " + [&] {
                char s[16];
                std::snprintf(s, sizeof s, "%.1f", double(c.reading));
                return std::string(s);
            }());
    }
}

TEST_F(FrameRateOverlayTest, FramesOfNoDurationAreNotCountedAndTheReadingHolds) {
    FrameRateOverlay& o = overlay("LerpzGUI");
    frames(31); // one interval at 60
    EXPECT_NEAR(o.fps, 60, 0.01f);
    rt.time().timeScale = 0;
    frames(100);
    EXPECT_TRUE(std::isfinite(o.fps));
    EXPECT_NEAR(o.fps, 60, 0.01f);
    EXPECT_EQ(o.fpsFrames, 1) << "paused frames add nothing to the interval under way";
    rt.time().timeScale = 1;
    frames(30, 1 / 20.f);
    EXPECT_NEAR(o.fps, 20, 0.01f);
}

TEST_F(FrameRateOverlayTest, DrawsTheHelpTextAndTheReadingInTheTopLeftCorner) {
    struct Case {
        const char* type;
        int lines;
    } cases[] = {{"BasicGUI", 1}, {"LerpzGUI", 4}};
    FrameRateOverlay* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (previous) previous->setEnabled(false);
        previous = &overlay(c.type);
        frames(1);
        RenderService& render = RenderService::of(rt);
        render.drawScene(rt.scene());
        const OffscreenCanvas& canvas = render.canvas();
        // Rows with lit pixels in the corner: one band per line of text, nothing right of the area.
        const float sx = float(canvas.width()) / kLogicalWidth, sy = float(canvas.height()) / kLogicalHeight;
        int bands = 0;
        bool inBand = false, beyond = false;
        for (int y = 0; y < int(200 * sy); ++y) {
            bool lit = false;
            for (int x = 0; x < canvas.width(); ++x)
                if (render_test::green(canvas.pixel(x, y)) > 128) {
                    lit = true;
                    if (x > int(505 * sx)) beyond = true;
                }
            if (lit && !inBand) ++bands;
            inBand = lit;
        }
        EXPECT_EQ(bands, c.lines);
        EXPECT_FALSE(beyond);
    }
}

} // namespace
