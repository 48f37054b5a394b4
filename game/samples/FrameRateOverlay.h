#pragma once
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"

namespace game {

// A frames-per-second reading in the top-left corner, under an optional help text. The reading is
// the mean of the per-frame rates over intervals of half a second of game time, so it changes only
// twice a second and shows 0.0 until the first interval ends.
//
// A frame of no game time (time scale 0) has no rate: it is not counted, and the reading keeps
// the last value until frames have duration again.
class FrameRateOverlay : public engine::Component, public engine::ScreenOverlay {
  public:
    static constexpr float FPS_UPDATE_INTERVAL = 0.5f;
    float fpsAccum = 0;
    int fpsFrames = 0;
    float fpsTimeLeft = FPS_UPDATE_INTERVAL;
    float fps = 0;

    static void fields(engine::FieldList<FrameRateOverlay>& f);

    void onFrame() override;
    void drawOverlay(engine::RenderContext& context) override;
    int overlayOrder() const override { return 1000; } // over the sample's own UI

    // One frame of `dt` game seconds at time scale `timeScale`.
    void measure(float dt, float timeScale);
    // "FPS: " and the reading with one decimal.
    std::string reading() const;
    // Lines shown above the reading, "\n" between them; empty for none.
    virtual std::string helpText() const { return ""; }
};

// The bare reading.
class BasicGUI : public FrameRateOverlay {
  public:
    static void fields(engine::FieldList<BasicGUI>& f) { f.base<FrameRateOverlay>(); }
};

// The reading under the jump-and-run sample's keys.
class LerpzGUI : public FrameRateOverlay {
  public:
    static void fields(engine::FieldList<LerpzGUI>& f) { f.base<FrameRateOverlay>(); }
    std::string helpText() const override { return "Arrows: movement\nSpace: jump\nCtrl: walk"; }
};

} // namespace game
