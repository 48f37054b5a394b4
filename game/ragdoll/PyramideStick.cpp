/*
 * Polls the listed figures each frame until one is asleep, then releases its own Enemy once.
 */
#include "game/ragdoll/PyramideStick.h"

#include <algorithm>

#include "game/ragdoll/Enemy.h"

namespace game {

void PyramideStick::fields(engine::FieldList<PyramideStick>& f) {
    f.add("_pForse", &PyramideStick::_pForse).add("activate", &PyramideStick::activate);
}

void PyramideStick::onFrame() {
    if (activate) return;
    const bool knocked = std::any_of(_pForse.begin(), _pForse.end(),
                                     [](const engine::Ref<Enemy>& e) { return e && e->sleep; });
    if (!knocked) return;
    // This sets its own sleep flag, so figures that list this one drop in turn.
    if (auto* self = object().get<Enemy>()) self->UpStandStick();
    activate = true;
}

} // namespace game
