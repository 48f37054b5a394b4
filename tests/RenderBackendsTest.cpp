// The window's drawing path against the software canvas on the same draw lists. A software SDL
// renderer on a memory surface stands in for the window's accelerated one, so this runs without a
// display.
#include "RenderPixels.h"

#include "engine/runtime/Engine.h"
#include "engine/render/AcceleratedFrame.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/RenderService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace engine;
using namespace render_test;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo scene with a screen UI over it: a rounded bar, a half fill and text in three scripts.
constexpr const char* kHud = R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-60, -50], "sizeDelta": [420, 44]},
        {"type": "Image", "color": "#1c1e2499", "shape": "rounded", "cornerRadius": 22}]},
    {"name": "Fill", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-60, -50], "sizeDelta": [420, 44]},
        {"type": "Image", "color": "#ffd166", "shape": "rounded", "cornerRadius": 22, "fillAmount": 0.5}]},
    {"name": "Label", "components": [{"type": "UiRect", "anchoredPosition": [0, 200], "sizeDelta": [1200, 100]},
        {"type": "Text", "text": "Score Очки 得分", "fontSize": 60, "color": "#ffffff"}]}]})";

struct Difference {
    double mean = 0;    // per channel, 0..255
    double clearly = 0; // fraction of pixels off by more than 48 in some channel
};

Difference compare(const SDL_Surface* software, const std::vector<uint32_t>& window) {
    Difference d;
    const int n = software->w * software->h;
    for (int y = 0; y < software->h; ++y)
        for (int x = 0; x < software->w; ++x) {
            uint32_t a = static_cast<const uint32_t*>(software->pixels)[y * software->w + x];
            uint32_t b = window[size_t(y * software->w + x)];
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                int c = std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
                d.mean += c;
                worst = std::max(worst, c);
            }
            d.clearly += worst > 48;
        }
    d.mean /= n * 3.0;
    d.clearly /= n;
    return d;
}

} // namespace

TEST(RenderBackends, WindowPathShowsWhatTheSoftwareCanvasShows) {
    Runtime rt;
    SceneFile::loadText(rt.scene(), readFile(RAGRIDE_FIXTURES "/render/demo-scene.json"), "demo-scene.json");
    SceneFile::loadText(rt.scene(), kHud, "hud.json");
    for (int i = 0; i < 20; ++i) rt.frame(1.0f / 60);
    RenderService& render = RenderService::of(rt);
    Object& cam = *rt.scene().findObject("RenderDemo")->findChild("Main Camera");

    struct Case {
        const char* name;
        float vignette; // < 0: none
        bool grayscale;
        int supersample; // 1: straight into the window, whose edges here have no multisampling
    };
    const Case cases[] = {{"plain", -1, false, 2},
                          {"vignette", 0.6f, false, 2},
                          {"grayscale", -1, true, 2},
                          {"plain direct", -1, false, 1},
                          {"vignette direct", 0.6f, false, 1},
                          {"grayscale direct", -1, true, 1}};
    for (const Case& c : cases) {
        render_test::SoftwareWindow window;
        ASSERT_NE(window.renderer, nullptr);
        AcceleratedFrame accelerated(window.renderer, c.supersample);
        ASSERT_TRUE(accelerated.usable());
        Vignette* vignette = cam.get<Vignette>() ? cam.get<Vignette>() : &cam.add<Vignette>();
        vignette->intensity = std::max(c.vignette, 0.0f);
        Grayscale* gray = cam.get<Grayscale>() ? cam.get<Grayscale>() : &cam.add<Grayscale>();
        gray->setEnabled(c.grayscale);

        render.drawScene(rt.scene());
        accelerated.draw(render.drawList(), {0, 0, float(kLogicalWidth), float(kLogicalHeight)});
        std::vector<uint32_t> shown = accelerated.readPicture();
        if (c.supersample == 1) {
            const auto* p = static_cast<const uint32_t*>(window.surface->pixels);
            shown.assign(p, p + size_t(kLogicalWidth) * kLogicalHeight);
        }
        ASSERT_EQ(shown.size(), size_t(kLogicalWidth) * kLogicalHeight);
        Difference d = compare(render.frame(), shown);
        // Without smoothing, edges differ by up to half a step; the insides must agree.
        EXPECT_LT(d.mean, c.supersample == 1 ? 3.0 : 1.5) << c.name;
        EXPECT_LT(d.clearly, c.supersample == 1 ? 0.03 : 0.002) << c.name;

        // The window box itself holds the same picture, scaled 1:1 here.
        uint32_t centre = static_cast<uint32_t*>(window.surface->pixels)[270 * kLogicalWidth + 480];
        uint32_t expected = render.canvas().pixel(480, 270);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((centre >> shift) & 0xff), int((expected >> shift) & 0xff), 8) << c.name;
    }
}
