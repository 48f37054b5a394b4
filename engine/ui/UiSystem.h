#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Component;
class UiPainter;
class Button;

// One drawn or hit-tested object of a canvas, in drawing order. Pointers are valid inside one call.
struct UiElement {
    Object* object;
    Canvas* canvas;
    UiPlacement placement;
};

// The scene's screen UI: each frame (after the components' onFrame) it lays the canvases out, sends
// pointer events from the touches and the mouse, and carries out scripted clicks. Canvases draw
// through it. Created by the first canvas or control of a scene.
class UiSystem : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene);

    // The logical screen in pixels, where touches are reported; the drawing canvas by default.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    void lateFrame() override;
    // Every canvas in turn, as the render module's overlay pass draws them.
    void paint(UiPainter& painter);
    void paint(Canvas& canvas, UiPainter& painter);

    // Enabled canvases by sorting order, ties in creation order.
    std::vector<Canvas*> canvases() const;
    // The active objects of a canvas, depth-first (the drawing order, back to front), without
    // those of canvases nested in it, which are drawn in their own turn.
    std::vector<UiElement> elements(Canvas& canvas) const;
    // The same over all canvases.
    std::vector<UiElement> elements() const;
    // The object whose pointer handlers take a press at this screen point: the topmost raycast
    // target under it, or its nearest ancestor with handlers. Null over nothing or over a target with
    // no handler above it (which still blocks what lies beneath).
    Object* handlerObjectAt(Vec2 screen);

  private:
    struct Press {
        Ref<Object> object;
        std::vector<Ref<Component>> handlers;
        Vec2 position;
    };
    void dispatchPointers();
    void beginPress(int id, Vec2 screen);
    void dragPress(int id, Vec2 screen);
    // A cancelled press (its touch vanished without an end) comes up as not over its object.
    void endPress(int id, Vec2 screen, bool cancelled = false);
    void runScriptedClicks();
    Button* buttonFor(const std::string& target) const;

    Vec2 screenSize_;
    std::map<int, Press> presses_;
};

} // namespace engine
