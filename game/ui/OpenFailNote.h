#pragma once
#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace game {

// A short line on the menu when an address could not be opened, shown for `showSeconds` of real
// time (the log has the reason). One per scene: it takes the opener's failures as they come.
class OpenFailNote : public engine::Component {
  public:
    TextRef _text;
    float showSeconds = 4;

    static void fields(engine::FieldList<OpenFailNote>& f);
    void onStart() override;
    void onFrame() override;

  private:
    double _hideAt = 0;
};

} // namespace game
