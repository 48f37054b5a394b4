/*
 * Shows rising "+N" marks from a fixed pool of canvas objects built once in onCreate(). mark()
 * either adds points to a fresh mark of the same kind nearby or takes the next pool entry in ring
 * order. onFrame() ages the active marks in unscaled time, hides those past their lifetime and has
 * place() move and fade the rest. Other code reaches the pool through show(), while flight points
 * are noticed here, by watchFlight() polling the game manager.
 */
#include "game/ui/ScoreMarks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/IGameManager.h"
#include "game/core/TransportManager.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {
// A flight's points are marked once they stop growing for this long (the vehicle has landed).
constexpr float kLandedSeconds = 0.3f;
// Points of one kind this soon after a mark and this close to it (world units) join it.
constexpr float kMergeSeconds = 0.4f;
constexpr float kMergeDistance = 6.0f;
} // namespace

void ScoreMarks::fields(engine::FieldList<ScoreMarks>& f) {
    f.add("fontSize", &ScoreMarks::fontSize)
        .add("riseSpeed", &ScoreMarks::riseSpeed)
        .add("lifetime", &ScoreMarks::lifetime)
        .add("poolSize", &ScoreMarks::poolSize)
        .add("impactColor", &ScoreMarks::impactColor)
        .add("fractureColor", &ScoreMarks::fractureColor)
        .add("severedColor", &ScoreMarks::severedColor)
        .add("flightColor", &ScoreMarks::flightColor);
}

void ScoreMarks::onCreate() {
    // The pool does not grow after this. A poolSize of 0 still gives one mark, and 1000 gives 256.
    const int n = std::clamp(poolSize, 1, 256);
    for (int i = 0; i < n; ++i) {
        engine::Object& o = scene().createObject("Mark" + std::to_string(i), &object());
        auto& rect = o.add<engine::UiRect>();
        // With both anchors at (0, 0), anchoredPosition is an offset from that one corner, which
        // is the form in which place() writes it.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.sizeDelta = {320, fontSize * 1.4f};
        // A dark copy a little below and to the right keeps the mark readable over sky and blood.
        for (const char* part : {"Shadow", "Label"}) {
            engine::Object& layer = scene().createObject(part, &o);
            auto& r = layer.add<engine::UiRect>();
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.sizeDelta = {0, 0};
            if (part[0] == 'S') r.anchoredPosition = {fontSize * 0.06f, -fontSize * 0.06f};
            auto& text = layer.add<engine::Text>();
            text.fontSize = fontSize;
            text.wrap = false;
        }
        // Pool entries wait inactive; activeSelf() is the test for "in use" in both mark() and
        // onFrame().
        o.setActive(false);
        _marks.push_back(Mark{&o, {0, 0}, 0, Kind::Impact, 0, impactColor});
    }
}

void ScoreMarks::mark(engine::Vec2 world, int points, Kind kind) {
    if (points <= 0 || _marks.empty()) return;
    // A crash scores in bunches at one spot: one mark counts them up instead of a pile of marks.
    for (Mark& m : _marks)
        if (m.object && m.object->activeSelf() && m.kind == kind && m.age < kMergeSeconds &&
            glm::length(m.world - world) < kMergeDistance) {
            // The age is not reset, so a mark takes in points only during its first kMergeSeconds
            // and keeps its first position and lifetime. For example, 5 points and then 3 more 0.2
            // s later read "+8" on one mark.
            m.points += points;
            setText(m);
            return;
        }
    // Entries are handed out in turn and share one lifetime, so the next one is the longest in use
    // and may be taken while still visible. _next moves on before the object check, so that an
    // entry whose object is gone costs one mark and does not block the ring.
    Mark& m = _marks[_next];
    _next = (_next + 1) % _marks.size();
    if (!m.object) return;
    m.world = world;
    m.age = 0;
    m.kind = kind;
    m.points = points;
    switch (kind) {
    case Kind::Impact: m.color = impactColor; break;
    case Kind::Fracture: m.color = fractureColor; break;
    case Kind::Severed: m.color = severedColor; break;
    case Kind::Flight: m.color = flightColor; break;
    }
    setText(m);
    m.object->setActive(true);
    // Placed at once, or the reused object could be drawn with the position and fade of its
    // previous mark until the next onFrame().
    place(m, engine::Camera::main(scene()));
}

void ScoreMarks::setText(Mark& m) {
    // Both layers get the same string, so the shadow matches the label. mark() calls this before
    // it activates the object.
    for (engine::Text* text : m.object->getAllInChildren<engine::Text>(true)) text->setText("+" + std::to_string(m.points));
}

void ScoreMarks::show(engine::Scene& scene, engine::Vec2 world, int points, Kind kind) {
    if (ScoreMarks* marks = scene.find<ScoreMarks>()) marks->mark(world, points, kind);
}

void ScoreMarks::onFrame() {
    watchFlight();
    const float dt = time().unscaledDeltaTime;
    // Empty means "not looked up yet", which differs from a lookup that found no camera. Frames
    // without a visible mark skip the lookup altogether.
    std::optional<const engine::Camera*> camera;
    for (Mark& m : _marks) {
        if (!m.object || !m.object->activeSelf()) continue;
        m.age += dt;
        if (m.age >= lifetime) {
            m.object->setActive(false);
            continue;
        }
        if (!camera) camera = engine::Camera::main(scene());
        place(m, *camera);
    }
}

void ScoreMarks::place(Mark& m, const engine::Camera* camera) {
    const engine::Canvas* canvas = engine::canvasOf(object());
    if (!camera || !canvas) return;
    // The spot goes from world to screen to canvas units, and the rise is added only after that.
    // The mark therefore follows its spot as the camera moves, yet climbs at the same canvas speed
    // at any zoom.
    const engine::Vec2 screen = camera->view().worldToScreen(m.world);
    const engine::CanvasMetrics metrics =
        canvas->metrics({float(engine::kLogicalWidth), float(engine::kLogicalHeight)});
    auto* rect = m.object->get<engine::UiRect>();
    rect->anchoredPosition = metrics.toCanvas(screen) + engine::Vec2(0, riseSpeed * m.age);
    // Full strength for the first half of its life, then fading out.
    const float fade = std::clamp(2 * (1 - m.age / lifetime), 0.0f, 1.0f);
    for (engine::Text* text : m.object->getAllInChildren<engine::Text>(true)) {
        const bool shadow = text->object().name() == "Shadow";
        text->color = shadow ? engine::Color{0.05f, 0.08f, 0.12f, 0.7f * fade}
                             : engine::Color{m.color.r, m.color.g, m.color.b, m.color.a * fade};
    }
}

// Takes a flight score that has not changed for kLandedSeconds as a landing and marks only what
// exceeds _flightShown. If 50 points were marked before and the score settles at 80, the new mark
// reads "+30".
void ScoreMarks::watchFlight() {
    if (!_iManager) _iManager = scene().find<IGameManager>();
    if (!_iManager || _iManager->finish) return;
    const int points = _iManager->scoreInFly;
    if (points != _lastFlight) {
        _lastFlight = points;
        _flightStill = 0;
        return;
    }
    _flightStill += time().unscaledDeltaTime;
    if (points <= _flightShown || _flightStill < kLandedSeconds) return;
    // Without a current car the mark falls back to the world origin; in both cases it stands 4
    // units above the point.
    engine::Vec2 at{0, 0};
    if (auto* loader = scene().find<TransportManager>(); loader && loader->curCar)
        if (auto* car = loader->curCar->getInChildren<carController>()) at = car->transform().position2();
    mark(at + engine::Vec2(0, 4), points - _flightShown, Kind::Flight);
    _flightShown = points;
}

} // namespace game
