/*
 * Locks an item behind a price, payable from the score total. onStart reads the stored purchase
 * and sets the parent's button, which is the item itself, to match; onFrame keeps the lock's own
 * button in step with the total. ConfirmBuy opens the panel and points its OK button at this lock,
 * and Buy then takes the price, stores the purchase and unlocks the item.
 */
#include "game/ui/ButtonLevel.h"

#include "game/core/GameController.h"
#include "game/ui/BuyLevel.h"
#include "game/ui/PushLevel.h"
#include "game/ui/PushVehicle.h"
#include "game/ui/StoredPurchase.h"

namespace game {

void ButtonLevel::fields(engine::FieldList<ButtonLevel>& f) {
    f.add("Name", &ButtonLevel::Name)
        .add("price", &ButtonLevel::price)
        .ref("ok", &ButtonLevel::ok)
        .ref("_panel", &ButtonLevel::_panel)
        .ref("_mMenu", &ButtonLevel::_mMenu)
        .ref("_gController", &ButtonLevel::_gController)
        .add("totalScore", &ButtonLevel::totalScore)
        .ref("_btn", &ButtonLevel::_btn)
        .ref("_txt", &ButtonLevel::_txt)
        .ref("_anim", &ButtonLevel::_anim)
        .ref("_parentButton", &ButtonLevel::_parentButton)
        .add("state", &ButtonLevel::state)
        .add("purchased", &ButtonLevel::purchased);
    f.method("ConfirmBuy", &ButtonLevel::ConfirmBuy).method("Buy", &ButtonLevel::Buy);
}

void ButtonLevel::onStart() {
    _gController = scene().find<GameController>();
    _mMenu = scene().find<BuyLevel>();
    // Without a BuyLevel in the scene, `ok` and `_panel` keep what the scene set.
    if (BuyLevel* panel = _mMenu.get()) {
        ok = panel->_okBuy;
        _panel = panel->_panelBuy;
    }
    _btn = object().get<engine::Button>();
    _txt = object().getInChildren<engine::Text>(true);
    _anim = object().getInChildren<engine::Animator>(true);
    if (engine::Animator* anim = _anim.get()) anim->setEnabled(false);
    engine::Object* parent = object().parent();
    _parentButton = parent ? parent->get<engine::Button>() : nullptr;
    if (engine::Button* item = _parentButton.get()) item->setInteractable(false);
    setWidgetText(_txt, std::to_string(price));
    // With nothing stored under Name, the `state` loaded with the scene decides.
    if (runtime().prefs().hasKey(Name)) state = storedPurchase(Name, *this) ? 1 : 0;
    if (state == 1) {
        if (engine::Button* item = _parentButton.get()) item->setInteractable(true);
        purchased = true;
    }
}

void ButtonLevel::onFrame() {
    // Also hides a lock that onStart found already bought, on its first frame.
    if (purchased) {
        object().setActive(false);
        return;
    }
    if (const GameController* controller = _gController.get()) totalScore = controller->totalScore;
    // An exact match is enough: a total of 500 buys an item priced at 500, as in Buy.
    const bool affordable = totalScore >= price;
    if (engine::Button* own = _btn.get()) own->setInteractable(affordable);
    if (engine::Animator* anim = _anim.get()) anim->setEnabled(affordable);
}

void ButtonLevel::ConfirmBuy() {
    if (engine::Object* panel = _panel.get()) panel->setActive(true);
    if (BuyLevel* menu = _mMenu.get()) menu->ShowFor(*this);
    engine::Button* button = ok.get();
    if (!button) return;
    // The OK button belongs to the panel, so without this a click would also run Buy for a lock
    // that asked earlier. It drops the click sound too, which is why that is added again below.
    button->removeAllListeners();
    // The listener can outlast this lock, so it holds a Ref and tests it at the click instead of
    // capturing `this`.
    engine::Ref<ButtonLevel> self = this;
    button->addListener([self] {
        if (ButtonLevel* lock = self.get()) lock->Buy();
    });
    engine::Ref<BuyLevel> menu = _mMenu;
    button->addListener([menu] {
        if (BuyLevel* m = menu.get()) m->PlayClickSound();
    });
}

void ButtonLevel::Buy() {
    // A second click on OK, or another lock bought earlier this frame, must not spend points that are
    // no longer there: an item is paid once, against the total as it is now.
    if (purchased) return;
    if (const GameController* controller = _gController.get()) totalScore = controller->totalScore;
    if (totalScore < price) {
        if (BuyLevel* menu = _mMenu.get()) menu->ShowFor(*this);
        return;
    }
    state = 1;
    purchased = true;
    if (engine::Button* item = _parentButton.get()) item->setInteractable(true);
    // The controller owns the total when there is one, so the new value is read back from it.
    // Otherwise the lock subtracts the price and stores the total itself.
    if (GameController* controller = _gController.get()) {
        controller->ChangeTotal(-price);
        totalScore = controller->totalScore;
    } else {
        totalScore -= price;
        runtime().prefs().setInt("totalScore", totalScore);
    }
    // The same key that onStart looks for, so the item is open at the next start.
    runtime().prefs().setInt(Name, 1);
    object().setActive(false);
    if (engine::Object* panel = _panel.get()) panel->setActive(false);
    // Every badge of the scene recounts at once, so none offers what was just bought or can no longer
    // be paid for.
    for (PushLevel* badge : scene().findAll<PushLevel>()) badge->RefreshPurchase();
    for (PushVehicle* badge : scene().findAll<PushVehicle>()) badge->RefreshPurchase();
    // Four of the names also set openStick, so buying "level6" stores 3; other names leave it
    // alone.
    if (Name == "level2") runtime().prefs().setInt("openStick", 1);
    if (Name == "level4") runtime().prefs().setInt("openStick", 2);
    if (Name == "level6") runtime().prefs().setInt("openStick", 3);
    if (Name == "level8") runtime().prefs().setInt("openStick", 4);
}

} // namespace game
