/*
 * Keeps an on/off flag in step with its label, the scene's GameController and the stored setting
 * "Blood". onStart and ChangeSlowMo both pass the flag on through show.
 */
#include "game/ui/BloodBtn.h"

#include "game/core/GameController.h"
#include "game/core/StoredSetting.h"

namespace game {

void BloodBtn::fields(engine::FieldList<BloodBtn>& f) {
    f.add("slowMo", &BloodBtn::slowMo).ref("_txt", &BloodBtn::_txt).ref("_gController", &BloodBtn::_gController);
    f.method("ChangeSlowMo", &BloodBtn::ChangeSlowMo);
}

void BloodBtn::onStart() {
    _txt = object().getInChildren<engine::Text>();
    _gController = scene().find<GameController>();
    // Without a value the flag stays as it was; otherwise only 1 means on.
    if (std::optional<int> stored = readStoredFlag(*this, "Blood", slowMo ? 1 : 0)) slowMo = *stored == 1;
    show();
}

void BloodBtn::ChangeSlowMo() {
    slowMo = !slowMo;
    show();
    runtime().prefs().setInt("Blood", slowMo ? 1 : 0);
}

void BloodBtn::show() {
    setWidgetText(_txt, slowMo ? kLabelOn : kLabelOff);
    if (_gController) _gController->onBlood = slowMo;
}

} // namespace game
