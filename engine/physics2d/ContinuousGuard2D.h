#pragma once
#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine {

// The world steps without Box2D's time of impact (see docs/physics.md). A body marked continuous is
// swept instead: when its shapes, moved by this step's velocity, would first touch something on the
// way, its velocity is cut for this step so that it stops where they touch, and the discrete
// solver takes the contact from there. Turning is part of the sweep (Box2D's time-of-impact routine,
// against the others at rest). Returns the velocity taken away, which the caller gives back after
// the step.
struct SweptAway {
    Vec2 linear{0, 0};
    float angular = 0; // rad/s
    bool overlapping = false; // the body began the step inside something it collides with
    bool any() const { return linear != Vec2(0, 0) || angular != 0; }
};
SweptAway sweepClamp(b2Body& body, b2ContactFilter& filter, float dt, Vec2 gravity);

} // namespace engine
