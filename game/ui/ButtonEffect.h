#pragma once
#include "engine/runtime/Engine.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

namespace game {

// Presses a button in to 95 % while a pointer holds it, back to 100 % on release. The press is an
// extra scale on the rect, so the rect's own scale is kept whatever it was. A Button on the same
// object is told to press to the same 95 %, since it sets the rect's press scale every frame too.
class ButtonEffect : public engine::Component, public engine::PointerHandler {
  public:
    static constexpr float kPressed = 0.95f;
    engine::Ref<engine::UiRect> r_tform;

    static void fields(engine::FieldList<ButtonEffect>& f);
    void onStart() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onPointerDown();
    void onPointerUp();
};

} // namespace game
