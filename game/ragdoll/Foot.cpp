#include "game/ragdoll/Foot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/SoundSource.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/RigidBody2D.h"
#include "game/scenery/SurfaceEffects.h"

namespace game {

void Foot::fields(engine::FieldList<Foot>& f) {
    f.add("baseFootAudioVolume", &Foot::baseFootAudioVolume)
        .add("soundEffectPitchRandomness", &Foot::soundEffectPitchRandomness)
        .ref("defaultParticleEffect", &Foot::defaultParticleEffect)
        .add("defaultSoundEffect", &Foot::defaultSoundEffect)
        .ref("character", &Foot::character)
        .method("Reset", &Foot::Reset);
    f.check([](Foot& foot) -> std::optional<engine::ContentFix> {
        if (foot.soundEffectPitchRandomness >= 0 && foot.soundEffectPitchRandomness < 1) return std::nullopt;
        foot.soundEffectPitchRandomness = 0.05f;
        return engine::ContentFix{"Foot.soundEffectPitchRandomness",
                                  "must lie in 0..1 (a pitch range around 1 that stays above 0); using 0.05"};
    });
}

void Foot::onCreate() {
    _trigger = get<engine::CircleCollider2D>();
    if (!_trigger)
        engine::logError(scene().name(), ": ", object().path(),
                         ": Foot: needs a CircleCollider2D (a trigger) on its object; it makes no steps");
    _audio = get<engine::SoundSource>();
    if (!_audio) {
        auto& source = object().add<engine::SoundSource>();
        source.playOnStart = false;
        _audio = &source;
    }
}

bool Foot::belongsToCharacter(const engine::Object& o) const { return isWithin(o, character.get()); }

bool Foot::isWithin(const engine::Object& o, const engine::Object* figure) {
    if (!figure) return false;
    for (const engine::Object* p = &o; p; p = p->parent())
        if (p == figure) return true;
    return false;
}

void Foot::onPhysicsStep() {
    // Looked up once: every use of the reference would look it up and check its type again.
    engine::CircleCollider2D* trigger = _trigger.get();
    if (!trigger || !trigger->isActiveAndEnabled()) return;
    // A foot Box2D has put to sleep stands still: it starts no step, and what it stands on stays
    // remembered for when it moves again.
    if (engine::RigidBody2D* body = trigger->attachedBody(); body && !body->isAwake()) return;
    auto& physics = scene().system<engine::Physics2D>();
    // The lists are kept from step to step: a crowd's feet ask every step. A foot on a dynamic body
    // reads Box2D's pairs of its trigger; a posed (kinematic) one has none with static ground and
    // asks for its circle where its transform has it.
    if (!physics.overlapsByContacts(*trigger, _found)) {
        const engine::Vec3 scale = transform().lossyScale();
        const engine::Vec2 centre(transform().transformPoint(engine::Vec3(trigger->offset(), 0)));
        const float radius = trigger->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
        physics.overlapCircle(centre, radius, _found);
    }
    _now.clear();
    const int layer = object().layer();
    const engine::Object* figure = character.get();
    for (engine::Collider2D* other : _found) {
        // Other triggers are areas, not ground to step on; the rest is filtered as contacts are.
        if (other == trigger || other->isTrigger() || isWithin(other->object(), figure) ||
            !physics.layersCollide(layer, other->object().layer()) || physics.isIgnoringCollision(*trigger, *other))
            continue;
        _now.push_back(other->handle());
    }
    std::swap(_touching, _now); // _now holds the last step's from here
    for (engine::Handle h : _touching) {
        if (std::find(_now.begin(), _now.end(), h) != _now.end()) continue;
        // An earlier step's effect may have removed what was found.
        if (auto* other = dynamic_cast<engine::Collider2D*>(engine::HandleTable::component(h))) Step(other->object());
    }
}

void Foot::Step(engine::Object& surface) {
    if (belongsToCharacter(surface)) return;
    const CollisionParticleEffect* particle = surface.get<CollisionParticleEffect>();
    const engine::Object* effect = particle ? particle->effect.get() : defaultParticleEffect.get();
    if (effect) {
        engine::Object& copy = scene().copy(*effect, transform().position(), transform().rotationZ());
        scene().remove(copy, kEffectSeconds);
    }
    if (!_audio) return;
    if (const CollisionSoundEffect* sound = surface.get<CollisionSoundEffect>()) {
        _audio->clip = sound->audioClip;
        _audio->volume = sound->volumeModifier * baseFootAudioVolume;
    } else if (!defaultSoundEffect.empty()) {
        _audio->clip = defaultSoundEffect;
        _audio->volume = baseFootAudioVolume;
    } else {
        return;
    }
    std::uniform_real_distribution<float> pitch(1 - soundEffectPitchRandomness, 1 + soundEffectPitchRandomness);
    _audio->pitch = pitch(_random);
    _audio->play();
}

void Foot::Reset() {
    if (auto* body = object().get<engine::RigidBody2D>()) body->setKinematic(true);
    if (auto* collider = object().get<engine::Collider2D>()) collider->setTrigger(true);
}

} // namespace game
