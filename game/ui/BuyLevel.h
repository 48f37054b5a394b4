#pragma once
#include "engine/audio/SoundSource.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/TextWidget.h"

namespace game {

class ButtonLevel;

// The scene's one confirmation panel, shared by every lock: a lock's ConfirmBuy opens it and rewires
// `_okBuy` to itself, so OK always buys the lock opened last. The cancel button's closing is wired in
// the scene. Keep this object active: the panel is a child that shows and hides.
class BuyLevel : public engine::Component {
  public:
    engine::Ref<engine::Button> _okBuy;
    engine::Ref<engine::Button> _noBuy;
    engine::Ref<engine::Object> _panelBuy;
    engine::Ref<engine::SoundSource> _audio;
    engine::ClipRef _clip;
    // The price of the lock opened last, and the line shown while the total is below it.
    TextRef _priceLabel;
    engine::Ref<engine::Object> _shortLine;
    engine::Ref<ButtonLevel> _lock;

    static void fields(engine::FieldList<BuyLevel>& f);

    void onStart() override;
    void onFrame() override;

    void PlayClickSound();
    void ButtonNo();
    // Called by the lock that opens the panel.
    void ShowFor(ButtonLevel& lock);
    // Whether the total at hand falls short of the price of the lock opened last.
    bool Short() const;
};

} // namespace game
