/*
 * Loads a UI scene, feeds it touches and measures text and outlines for the tests. The touch
 * helpers post an event to the runtime's input and then run one frame, so the scene has had a
 * frame to react when they return.
 */
#include "UiTestSupport.h"

#include <cmath>

#include "engine/ui/UiRect.h"

namespace uitest {

using namespace engine;

std::vector<std::string>& Recorder::calls() {
    static std::vector<std::string> c;
    return c;
}

UiScene::UiScene(const std::string& json) {
    static bool registered = false;
    // The registry is global and outlives each scene, so Recorder is added once, and before
    // loading because the content names it.
    if (!registered) {
        Registry::global().add<Recorder>("Recorder");
        registered = true;
    }
    // Cleared before loading, so calls made while the scene loads are still seen.
    Recorder::calls().clear();
    root_ = &SceneFile::loadText(rt.scene(), json, "ui.json");
}

Object& UiScene::at(const std::string& path) {
    Object* o = path.empty() ? root_.get() : root_->findChild(path);
    // Throwing fails the test with the path in the message instead of a null dereference.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

void UiScene::frame(int count) {
    for (int i = 0; i < count; ++i) rt.frame(1.0f / 60);
}

Vec2 UiScene::centreOf(const std::string& path) {
    glm::vec4 r = at(path).get<UiRect>()->screenRect();
    return {r.x + r.z / 2, r.y + r.w / 2};
}

void UiScene::down(Vec2 screen, int id) {
    rt.input().touchDown(id, screen);
    frame();
}

void UiScene::move(Vec2 screen, int id) {
    rt.input().touchMove(id, screen);
    frame();
}

void UiScene::up(int id) {
    rt.input().touchUp(id);
    frame();
}

void UiScene::tap(const std::string& path) {
    down(centreOf(path));
    up();
}

float RecordingPainter::textWidth(std::string_view text, int pixelSize) {
    size_t chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte Cyrillic
    // letter counts once.
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return float(chars) * float(pixelSize) * 0.5f;
}

// Shoelace formula: a 2 by 3 rectangle sums to 12 in size and gives 6. The absolute value makes
// the winding direction irrelevant.
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return std::abs(a) * 0.5f;
}

} // namespace uitest
