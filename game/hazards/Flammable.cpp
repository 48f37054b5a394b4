/*
 * Sets its object alight when oil touches it, with a copy of the EffectManager's fire template
 * that is removed after a fixed time. While _fire refers to a live fire, more oil has no effect. A
 * missing template is logged once per component.
 */
#include "game/hazards/Flammable.h"

#include "engine/physics2d/Physics2D.h"
#include "game/core/EffectManager.h"

namespace game {

void Flammable::fields(engine::FieldList<Flammable>& f) { f.ref("_fire", &Flammable::_fire); }

void Flammable::onTriggerBegin(const engine::Contact2D& contact) {
    if (!contact.otherObject || !contact.other().compareTag("Oil") || _fire) return;
    const EffectManager* effects = scene().find<EffectManager>();
    if (!effects || !effects->_vechicleFair) {
        if (!_reportedNoFire)
            engine::logError(scene().name(), ": ", object().path(),
                             ": Flammable needs EffectManager._vechicleFair; set that template on the scene's EffectManager");
        _reportedNoFire = true;
        return;
    }
    engine::Object& fire = scene().copy(*effects->_vechicleFair, &object());
    // Local to the burning object, so zero puts the fire at that object's origin.
    fire.transform().setLocalPosition({0, 0, 0});
    _fire = &fire;
    scene().remove(fire, kBurnSeconds);
}

} // namespace game
