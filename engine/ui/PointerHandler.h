#pragma once
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    Vec2 screenPosition{0, 0}; // logical screen pixels, origin top-left
    Vec2 canvasPosition{0, 0}; // units of the receiver's canvas, origin bottom-left
    // On up and drag: the pointer is over the object that took the down.
    bool over = true;
};

// Components that take the pointer implement this next to Component. The UI system sends a down to
// the handlers of the nearest object at or above the topmost raycast target under the pointer, and
// the drags and the up of that pointer to the same handlers, wherever the pointer then is. A handler
// that is disabled or destroyed meanwhile gets nothing more from that pointer.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
};

} // namespace engine
