#include "game/scenery/StopEmittingAfterDelay.h"

#include "engine/render/ParticleEmitter.h"

namespace game {

void StopEmittingAfterDelay::fields(engine::FieldList<StopEmittingAfterDelay>& f) {
    f.add("delay", &StopEmittingAfterDelay::delay);
}

void StopEmittingAfterDelay::onStart() {
    if (!get<engine::ParticleEmitter>()) {
        engine::logError(scene().name(), ": ", object().path(),
                         ": StopEmittingAfterDelay: no ParticleEmitter on this object; nothing to stop");
        return;
    }
    startRoutine(stopLater());
}

engine::Routine StopEmittingAfterDelay::stopLater() {
    // A wait of nothing still lets the emitter have its first frame.
    if (delay > 0)
        co_await engine::wait(delay);
    else
        co_await engine::nextFrame();
    // An effect may carry several emitters (flames and their smoke): all of them stop.
    for (auto& c : object().components())
        if (auto* emitter = dynamic_cast<engine::ParticleEmitter*>(c.get())) emitter->stop();
}

} // namespace game
