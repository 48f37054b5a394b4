#include "game/hazards/Mover.h"

namespace game {

void Mover::fields(engine::FieldList<Mover>& f) {
    f.add("speed", &Mover::speed).add("_curve", &Mover::_curve).add("direction", &Mover::direction);
}

void Mover::onStart() {
    // An empty curve reads 0 everywhere, so the object would stand still without a word.
    if (_curve.empty())
        engine::logError(scene().name(), ": ", object().path(),
                         ": Mover._curve: the curve has no keys, so the object never moves; give it at least one key");
}

void Mover::onFrame() {
    const float dt = time().deltaTime;
    const float length = glm::length(direction);
    if (length <= 0) return;
    const engine::Vec3 d = direction / length;
    transform().setPosition(transform().position() + d * speed * _curve.evaluate(dt) * dt);
}

} // namespace game
