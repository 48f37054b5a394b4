/*
 * Runs the UI of a scene: lays out its elements, sends touches to handlers, performs scripted
 * clicks and paints. Each active canvas is flattened depth-first into a list in drawing order;
 * painting reads such lists forwards and hit testing backwards, so what is drawn last is hit
 * first. beginPress ties a touch to an object and its handlers in presses_, and later drag and up
 * events go to those even when the pointer has moved elsewhere. Each frame handles touches before
 * scripted clicks.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPaint.h"

namespace engine {

namespace {

// A parent is added before its children and siblings keep their order, so later elements cover
// earlier ones. An inactive object takes its whole subtree out of both drawing and hit testing.
void collect(Object& o, Canvas& canvas, const UiPlacement& parent, bool root, std::vector<UiElement>& out) {
    if (!o.activeInHierarchy()) return;
    if (!root && o.get<Canvas>()) return; // a canvas of its own, drawn in its own turn
    UiPlacement p = root ? parent : placeIn(o, parent);
    out.push_back({&o, &canvas, p});
    for (Object* child : o.children()) collect(*child, canvas, p, false, out);
}

std::vector<PointerHandler*> handlersOf(const Object& o) {
    std::vector<PointerHandler*> out;
    for (auto& c : o.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

// Only an enabled Image with raycastTarget set catches the pointer; an object with nothing but
// Text lets it through to what lies beneath.
bool hitsPointer(const UiElement& e, Vec2 canvasPoint) {
    for (Image* image : e.object->getAll<Image>())
        if (image->raycastTarget && image->isActiveAndEnabled() && e.placement.contains(canvasPoint))
            return true;
    return false;
}

} // namespace

UiSystem::UiSystem(Scene& scene)
    : SceneSystem(scene), screenSize_(float(kLogicalWidth), float(kLogicalHeight)) {}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : scene().findAll<Canvas>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Canvases with equal sortingOrder keep the order in which the scene returned them, so which
    // one is on top does not change through sorting.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<UiElement> UiSystem::elements(Canvas& canvas) const {
    std::vector<UiElement> out;
    UiPlacement root;
    root.size = canvas.metrics(screenSize_).size;
    collect(canvas.object(), canvas, root, true, out);
    return out;
}

std::vector<UiElement> UiSystem::elements() const {
    std::vector<UiElement> out;
    for (Canvas* c : canvases())
        for (UiElement& e : elements(*c)) out.push_back(e);
    return out;
}

Object* UiSystem::handlerObjectAt(Vec2 screen) {
    std::vector<UiElement> all = elements();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!hitsPointer(*it, it->canvas->metrics(screenSize_).toCanvas(screen))) continue;
        // The image hit need not be on the handler's own object: an icon inside a button climbs to
        // the button. The canvas object is still tried before the climb stops.
        for (Object* o = it->object; o; o = o->parent()) {
            if (!handlersOf(*o).empty()) return o;
            if (o == &it->canvas->object()) break;
        }
        // The topmost hit decides. An image without a handler at or above it blocks the pointer
        // instead of passing it to elements below.
        return nullptr;
    }
    return nullptr;
}

void UiSystem::lateFrame() {
    dispatchPointers();
    runScriptedClicks();
}

void UiSystem::dispatchPointers() {
    const std::vector<Touch>& touches = scene().input().touches();
    // The ids are gathered first because endPress erases from presses_, which must not happen
    // while the loop walks it.
    std::vector<int> vanished;
    for (auto& [id, press] : presses_)
        if (std::none_of(touches.begin(), touches.end(), [id = id](const Touch& t) { return t.id == id; }))
            vanished.push_back(id);
    // A touch that disappeared without an Ended phase is closed at its last known position as
    // cancelled, so its handlers see over as false and can tell it from a real release.
    for (int id : vanished) endPress(id, presses_[id].position, true);
    for (const Touch& t : touches) {
        switch (t.phase) {
        case TouchPhase::Began:
            // If an id begins again while its press is still held, the old press is closed first,
            // so its handlers get their up event before the new down.
            if (presses_.count(t.id)) endPress(t.id, t.position);
            beginPress(t.id, t.position);
            break;
        case TouchPhase::Moved:
            dragPress(t.id, t.position);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            // A tap shorter than a frame never showed as begun.
            if (!presses_.count(t.id)) beginPress(t.id, t.position);
            endPress(t.id, t.position);
            break;
        }
    }
}

namespace {

PointerEvent eventFor(int id, Vec2 screen, const Object& receiver, Vec2 screenSize) {
    PointerEvent e;
    e.pointerId = id;
    e.screenPosition = screen;
    Canvas* canvas = canvasOf(receiver);
    e.canvasPosition = canvas ? canvas->metrics(screenSize).toCanvas(screen) : screen;
    return e;
}

// Handlers still able to take events, as live pointers for this call.
std::vector<PointerHandler*> liveHandlers(const std::vector<Ref<Component>>& refs) {
    std::vector<PointerHandler*> out;
    // The later cast cannot give null, since beginPress stored only components that had passed the
    // same cast.
    for (const Ref<Component>& r : refs)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            out.push_back(dynamic_cast<PointerHandler*>(c));
    return out;
}

} // namespace

void UiSystem::beginPress(int id, Vec2 screen) {
    Press press;
    press.position = screen;
    Object* target = handlerObjectAt(screen);
    if (target) {
        press.object = target;
        for (auto& c : target->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled())
                press.handlers.emplace_back(c.get());
    }
    // A press that hit nothing is recorded too. Otherwise the Ended phase would find no entry and
    // begin a new press at the release point, so a touch started on empty space could press a
    // button it was lifted over.
    presses_[id] = press;
    if (!target) return;
    PointerEvent e = eventFor(id, screen, *target, screenSize_);
    for (PointerHandler* h : liveHandlers(press.handlers)) h->onPointerDown(e);
}

void UiSystem::dragPress(int id, Vec2 screen) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    it->second.position = screen;
    Object* target = it->second.object.get();
    if (!target) return;
    // The loop below runs on a copy, so it does not depend on the map entry if a handler's action
    // changes presses_.
    std::vector<Ref<Component>> handlers = it->second.handlers;
    PointerEvent e = eventFor(id, screen, *target, screenSize_);
    // Compares handler objects rather than images, so moving between two images inside one button
    // still counts as over it.
    e.over = handlerObjectAt(screen) == target;
    for (PointerHandler* h : liveHandlers(handlers)) h->onPointerDrag(e);
}

void UiSystem::endPress(int id, Vec2 screen, bool cancelled) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press press = std::move(it->second);
    // The entry is gone before the handlers run, so they see the touch as already released and
    // this press cannot be ended twice.
    presses_.erase(it);
    Object* target = press.object.get();
    if (!target) return;
    PointerEvent e = eventFor(id, screen, *target, screenSize_);
    e.over = !cancelled && handlerObjectAt(screen) == target;
    for (PointerHandler* h : liveHandlers(press.handlers)) h->onPointerUp(e);
}

Button* UiSystem::buttonFor(const std::string& target) const {
    // The full path from the root, then a path from any ancestor ("Canvas/Levels/Level1"), then a
    // bare name; among equal matches the active one is meant.
    auto rank = [&](const Object& o) {
        // For target "Levels/Level1", the path "Canvas/Levels/Level1" ranks 1, while
        // "Canvas/OldLevels/Level1" ranks 3 because no slash comes before the match. The size test
        // keeps that index in range.
        std::string path = o.path();
        if (path == target) return 0;
        if (path.size() > target.size() &&
            path.compare(path.size() - target.size(), target.size(), target) == 0 &&
            path[path.size() - target.size() - 1] == '/')
            return 1;
        if (o.name() == target) return 2;
        return 3;
    };
    Button* best = nullptr;
    // Rank 3 means no match, so best stays null until something better turns up; the r < 3 test
    // below keeps the tie check from using it while null. Among equal ranks the first button
    // stays, unless it is inactive and a later one is active.
    int bestRank = 3;
    for (Button* b : scene().findAll<Button>(true)) {
        int r = rank(b->object());
        if (r < bestRank ||
            (r == bestRank && r < 3 && !best->isActiveAndEnabled() && b->isActiveAndEnabled())) {
            best = b;
            bestRank = r;
        }
    }
    return best;
}

void UiSystem::runScriptedClicks() {
    // A request that cannot be met is logged and the rest still run. The button's click() is
    // called directly, with no hit test or pointer events, so an image covering the button does
    // not stop it.
    for (const std::string& target : scene().input().takeClickRequests()) {
        Button* b = buttonFor(target);
        if (!b) {
            logWarn("scripted click \"", target, "\": no button has that path or name");
            continue;
        }
        if (!b->isActiveAndEnabled())
            logWarn("scripted click \"", target, "\": button ", b->object().path(), " is not active");
        else if (!b->interactable)
            logWarn("scripted click \"", target, "\": button ", b->object().path(), " is not interactable");
        else
            b->click();
    }
}

void UiSystem::paint(UiPainter& painter) {
    for (Canvas* c : canvases()) paint(*c, painter);
}

void UiSystem::paint(Canvas& canvas, UiPainter& painter) {
    CanvasMetrics m = canvas.metrics(screenSize_);
    for (const UiElement& e : elements(canvas)) {
        // Components are drawn in their order on the object, so a Text listed after an Image
        // appears on top of it.
        for (auto& c : e.object->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(c.get()))
                paintImage(*image, e.placement, m, painter);
            else if (auto* text = dynamic_cast<Text*>(c.get()))
                paintText(*text, e.placement, m, painter);
        }
    }
}

} // namespace engine
