/*
 * Exposes the effect templates as named references and sets the component's order; it has no
 * behaviour per frame.
 */
#include "game/core/EffectManager.h"

namespace game {

void EffectManager::fields(engine::FieldList<EffectManager>& f) {
    f.ref("_blood", &EffectManager::_blood)
        .ref("_dust", &EffectManager::_dust)
        .ref("_smoke", &EffectManager::_smoke)
        .ref("_stickFire", &EffectManager::_stickFire)
        .ref("_vechicleFair", &EffectManager::_vechicleFair)
        .ref("_hitFire", &EffectManager::_hitFire)
        .ref("_explosion", &EffectManager::_explosion)
        .ref("_bullet", &EffectManager::_bullet);
    // Same order as the match manager and the level manager, after GameController's -110.
    f.order(-100);
}

} // namespace game
