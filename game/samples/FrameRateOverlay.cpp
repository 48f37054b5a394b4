#include "game/samples/FrameRateOverlay.h"

#include <cstdio>
#include <sstream>

#include "engine/render/TextCache.h"

namespace game {

namespace {
// The area the reading and its help text are laid out in, logical pixels from the top left.
constexpr engine::Vec2 kArea{5, 5};
constexpr float kAreaSize = 500;
constexpr int kTextSize = 14;
constexpr float kLineHeight = 18;
const engine::Color kTextColor{1, 1, 1, 1};
} // namespace

void FrameRateOverlay::fields(engine::FieldList<FrameRateOverlay>& f) {
    f.add("fpsAccum", &FrameRateOverlay::fpsAccum)
        .add("fpsFrames", &FrameRateOverlay::fpsFrames)
        .add("fpsTimeLeft", &FrameRateOverlay::fpsTimeLeft)
        .add("fps", &FrameRateOverlay::fps);
}

void FrameRateOverlay::onFrame() { measure(time().deltaTime, time().timeScale); }

void FrameRateOverlay::measure(float dt, float timeScale) {
    if (!(dt > 0)) return; // no duration, no rate; see the class comment
    fpsTimeLeft -= dt;
    fpsAccum += timeScale / dt;
    ++fpsFrames;
    if (fpsTimeLeft <= 0) {
        fps = fpsAccum / float(fpsFrames);
        fpsTimeLeft = FPS_UPDATE_INTERVAL;
        fpsAccum = 0;
        fpsFrames = 0;
    }
}

std::string FrameRateOverlay::reading() const {
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %.1f", double(fps));
    return text;
}

void FrameRateOverlay::drawOverlay(engine::RenderContext& context) {
    std::vector<std::string> lines;
    std::istringstream help(helpText());
    for (std::string line; std::getline(help, line);) lines.push_back(line);
    lines.push_back(reading());
    float y = kArea.y;
    for (const std::string& line : lines) {
        if (y + kLineHeight > kArea.y + kAreaSize) break; // the area clips what does not fit
        context.text.draw(line, kTextSize, kTextColor, {kArea.x, y});
        y += kLineHeight;
    }
}

} // namespace game
