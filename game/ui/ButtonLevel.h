#pragma once
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/core/TextWidget.h"

namespace game {

class BuyLevel;
class GameController;

// The lock over a level or vehicle that must be bought, a child of the item's own button: it keeps
// that button disabled until the item is bought, shows the price, and opens the scene's BuyLevel panel
// (the scene binds its own button to ConfirmBuy). `Name` is the stored key of the purchase.
class ButtonLevel : public engine::Component {
  public:
    std::string Name = "level";
    int price = 0;
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Object> _panel;
    engine::Ref<BuyLevel> _mMenu;
    engine::Ref<GameController> _gController;
    int totalScore = 0; // the controller's total, every frame while not bought
    engine::Ref<engine::Button> _btn;
    TextRef _txt;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::Button> _parentButton;
    int state = 0; // 1 = bought
    bool purchased = false;

    static void fields(engine::FieldList<ButtonLevel>& f);

    void onStart() override;
    void onFrame() override;

    void ConfirmBuy();
    // Spends the price once; refused (the panel says why) while the total is below it.
    void Buy();
};

} // namespace game
