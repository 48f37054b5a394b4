/*
 * Drives the shared purchase panel. A lock hands itself to ShowFor, which keeps it as the current
 * lock and writes its price; from then on onFrame asks Short again while the panel is visible, so
 * the shortage line follows the score.
 */
#include "game/ui/BuyLevel.h"

#include <string>

#include "game/core/GameController.h"
#include "game/ui/ButtonLevel.h"

namespace game {

void BuyLevel::fields(engine::FieldList<BuyLevel>& f) {
    f.ref("_okBuy", &BuyLevel::_okBuy)
        .ref("_noBuy", &BuyLevel::_noBuy)
        .ref("_panelBuy", &BuyLevel::_panelBuy)
        .ref("_audio", &BuyLevel::_audio)
        .add("_clip", &BuyLevel::_clip)
        .ref("_priceLabel", &BuyLevel::_priceLabel)
        .ref("_shortLine", &BuyLevel::_shortLine)
        .ref("_lock", &BuyLevel::_lock);
    f.method("PlayClickSound", &BuyLevel::PlayClickSound).method("ButtonNo", &BuyLevel::ButtonNo);
}

void BuyLevel::onStart() { _audio = object().get<engine::SoundSource>(); }

void BuyLevel::onFrame() {
    // A reward may arrive while the panel is open; the line follows the total either way.
    if (_shortLine && _panelBuy && _panelBuy->activeInHierarchy()) _shortLine->setActive(Short());
}

void BuyLevel::PlayClickSound() {
    if (_audio) _audio->playOneShot(_clip);
}

void BuyLevel::ButtonNo() {}

void BuyLevel::ShowFor(ButtonLevel& lock) {
    _lock = &lock;
    setWidgetText(_priceLabel, std::to_string(lock.price));
    // Set here as well, because onFrame leaves the line alone while the panel is hidden.
    if (_shortLine) _shortLine->setActive(Short());
}

bool BuyLevel::Short() const {
    const ButtonLevel* lock = _lock.get();
    if (!lock) return false;
    const GameController* controller = lock->_gController.get();
    // The lock's own copy of the total counts only without a controller. The comparison is strict:
    // a total of 500 against a price of 500 is not short.
    return (controller ? controller->totalScore : lock->totalScore) < lock->price;
}

} // namespace game
