/*
 * Registers the effector with the physics system when enabled and works out the force it applies.
 * Without a trigger collider it stays registered and logs a warning.
 */
#include "engine/physics2d/AreaEffector2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

void AreaEffector2D::fields(FieldList<AreaEffector2D>& f) {
    f.add("forceMagnitude", &AreaEffector2D::forceMagnitude_);
    f.add("forceAngle", &AreaEffector2D::forceAngle_);
    f.add("forceVariation", &AreaEffector2D::forceVariation_);
}

void AreaEffector2D::onEnable() {
    scene().system<Physics2D>().addEffector(*this);
    bool hasTrigger = false;
    for (Collider2D* c : object().getAll<Collider2D>()) hasTrigger = hasTrigger || c->isTrigger();
    if (!hasTrigger)
        logWarn("AreaEffector2D on ", object().path(), ": needs a trigger collider on the same object");
}

// Advances the random state whenever a variation is set, so a second call in the same step would
// give another force and shift the later ones. The state must never be zero, as these shifts would
// keep it there.
Vec2 AreaEffector2D::stepForce() {
    float magnitude = forceMagnitude_;
    if (forceVariation_ != 0) {
        // xorshift: cheap, and the same run pushes the same way every time.
        random_ ^= random_ << 13;
        random_ ^= random_ >> 17;
        random_ ^= random_ << 5;
        // The low 24 bits fit a float exactly and map to -1 to 1; magnitude 10 with variation 2
        // gives 8 to 12.
        float unit = float(random_ & 0xffffff) / float(0xffffff) * 2 - 1;
        magnitude += unit * forceVariation_;
    }
    return Vec2(std::cos(forceAngle_ * kDeg2Rad), std::sin(forceAngle_ * kDeg2Rad)) * magnitude;
}

} // namespace engine
