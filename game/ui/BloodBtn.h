#pragma once
#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace game {

class GameController;

// The blood-effects toggle. `slowMo` is the on/off state (the name is the binding's); the change
// reaches the scene's game controller at once, so body parts of this scene follow it too.
class BloodBtn : public engine::Component {
  public:
    bool slowMo = false;
    TextRef _txt;
    engine::Ref<GameController> _gController;

    static constexpr const char* kLabelOn = "血液特效开";
    static constexpr const char* kLabelOff = "血液特效关";

    static void fields(engine::FieldList<BloodBtn>& f);

    void onStart() override;

    // Bound to the toggle's click.
    void ChangeSlowMo();

  private:
    void show();
};

} // namespace game
