/*
 * Counts the unbought items within reach of the stored total and shows the number on a badge.
 * onFrame compares the controller's total with the one noted at the last count and recounts only
 * when they differ.
 */
#include "game/ui/PurchaseBadge.h"

#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/ui/StoredPurchase.h"

namespace game {

void PurchaseBadge::onStart() {
    _gController = scene().find<GameController>();
    if (engine::Object* badge = _push.get()) badge->setActive(false);
    RefreshPurchase();
}

void PurchaseBadge::onFrame() {
    // A finish or a reward moves the total without a purchase; the count follows it.
    if (const GameController* controller = _gController.get())
        if (controller->totalScore != countedFor_) RefreshPurchase();
}

void PurchaseBadge::RefreshPurchase() {
    if (const GameController* controller = _gController.get()) countedFor_ = controller->totalScore;
    _avaliable = 0;
    engine::Prefs& prefs = runtime().prefs();
    // Without a stored total the previous value stays.
    if (prefs.hasKey("totalScore")) _totalScore = prefs.getInt("totalScore");
    // Each price is held against the whole total: with 250 points, unbought items at 100 and 200
    // count as 2.
    for (size_t i = 0; i < price.size(); ++i)
        if (!storedPurchase(prefix_ + std::to_string(i + 1), *this) && _totalScore >= price[i]) ++_avaliable;
    engine::Object* badge = _push.get();
    if (!badge) return;
    badge->setActive(_avaliable > 0);
    if (_avaliable > 0)
        if (engine::Text* label = badge->getInChildren<engine::Text>(true)) label->setText(std::to_string(_avaliable));
}

} // namespace game
