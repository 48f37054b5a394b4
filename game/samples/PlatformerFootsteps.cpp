/*
 * Turns ground covered and landings into footsteps. onFrame adds up horizontal distance while the
 * PlatformerController on the same object is grounded and calls step() once a stride is full;
 * DidLand starts the count afresh and steps at once. step() looks up the ground's tag in surfaces,
 * plays the matching clip and creates an object whose FootstepPuff grows and then removes it.
 */
#include "game/samples/PlatformerFootsteps.h"

#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/render3d/ShapeRenderer3D.h"
#include "game/samples/PlatformerController.h"

namespace game {

void PlatformerFootsteps::fields(engine::FieldList<PlatformerFootsteps>& f) {
    using P = PlatformerFootsteps;
    f.add("surfaces", &P::surfaces)
        .add("strideLength", &P::strideLength)
        .add("feetBelow", &P::feetBelow)
        .add("stepCount", &P::stepCount)
        .add("lastSurface", &P::lastSurface);
    f.method("DidLand", &P::DidLand);
    f.check([](P& p) {
        return engine::requireAbove("PlatformerFootsteps.strideLength", p.strideLength, 0, 1.6f,
                                    "a stride needs a length");
    });
}

void PlatformerFootsteps::onFrame() {
    const PlatformerController* c = get<PlatformerController>();
    if (!c || !c->controller || !c->controller->isGrounded()) return;
    _travelled += std::abs(c->GetVelocity().x) * time().deltaTime;
    if (_travelled < strideLength) return;
    // The remainder carries over: 1.7 travelled with a stride of 1.6 leaves 0.1. A frame that
    // covers several strides still gives one step.
    _travelled = std::fmod(_travelled, strideLength);
    step();
}

void PlatformerFootsteps::DidLand() {
    _travelled = 0;
    step();
}

void PlatformerFootsteps::step() {
    const PlatformerController* c = get<PlatformerController>();
    const engine::Transform* ground = c ? c->activePlatform.get() : nullptr;
    if (!ground) return;
    const std::string& tag = ground->object().tag();
    const PlatformerSurface* s = nullptr;
    // There is no break, so of several surfaces with the same tag the last one wins.
    for (const PlatformerSurface& candidate : surfaces)
        if (candidate.tag == tag) s = &candidate;
    if (!s) return;
    ++stepCount;
    lastSurface = tag;
    _seed = _seed * 1664525u + 1013904223u; // a fixed sequence keeps headless runs the same
    // The top 24 bits give a fraction from 0 up to 1, so the spread runs from 0.9 to 1.1.
    const float spread = 0.9f + 0.2f * float(_seed >> 8) / float(1u << 24);
    if (engine::SoundSource* source = get<engine::SoundSource>(); source && !s->clip.empty()) {
        source->pitch = s->pitch * spread;
        source->playOneShot(s->clip, s->volume);
    }
    engine::Object& puff = scene().createObject("FootstepPuff");
    puff.transform().setPosition(transform().position() - engine::Vec3(0, feetBelow - 0.1f, 0));
    auto& shape = puff.add<engine::ShapeRenderer3D>();
    shape.shape = "sphere";
    shape.radius = 0.1f;
    shape.color = s->dust;
    puff.add<FootstepPuff>();
}

void FootstepPuff::fields(engine::FieldList<FootstepPuff>& f) {
    f.add("lifetime", &FootstepPuff::lifetime).add("_age", &FootstepPuff::_age);
}

void FootstepPuff::onFrame() {
    _age += time().deltaTime;
    // A lifetime of zero or less counts as over, which avoids the division and removes the puff on
    // its first frame.
    const float u = lifetime > 0 ? _age / lifetime : 1;
    transform().setLocalScale(engine::Vec3(1 + 0.8f * u));
    if (u >= 1) scene().remove(object());
}

} // namespace game
