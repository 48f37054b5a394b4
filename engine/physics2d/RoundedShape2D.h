#pragma once
// Polygons rounded by their radius beyond Box2D's skin (a capsule is a thin box rounded to its
// width). Box2D collides and sweeps them with the rounding but leaves it out of their mass and ray
// casts; these fill both in.
#include <box2d/box2d.h>

namespace engine {

// Rounded beyond the skin every Box2D polygon has.
bool isRounded(const b2Shape& shape);

// Mass, centre and inertia (about the shape's origin) of the polygon grown by its radius: the core,
// a strip along each edge and a wedge of disc at each corner.
b2MassData roundedPolygonMass(const b2PolygonShape& polygon, float density);

// What the fixture adds to its body's mass: the rounded mass where Box2D's would miss the rounding.
b2MassData fixtureMass(const b2Fixture& fixture);

// Box2D's ray cast for the shape, except that a rounded polygon is hit on its rounded outline.
// Like Box2D's, a ray starting inside reports nothing.
bool rayCastShape(const b2Shape& shape, int childIndex, const b2Transform& at, const b2RayCastInput& input,
                  b2RayCastOutput& out);

} // namespace engine
