#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class Camera;
}

namespace game {

class CreateStickman;

// The one-time placement hint: a hand and a text over the level. While it is on, the gas control is
// hidden, so the player's first pause in the run is spent learning to drop figures.
class HandHelper : public engine::Component {
  public:
    int _hide = 0; // 1 once dismissed, from the stored "helper"
    engine::Ref<CreateStickman> _create;
    engine::Ref<engine::Object> text;
    engine::Ref<engine::Object> gaz;

    static void fields(engine::FieldList<HandHelper>& f);

    void onStart() override;

    // Drops figure 0 where the hand is seen.
    void AddStick();
    // For good: stored, so later runs never show the hint.
    void HideHelper();

    static engine::Vec2 WorldToScreenPoint(const engine::Camera* cam, engine::Vec3 worldPoint);

  private:
    engine::Vec3 seenAt() const;
};

} // namespace game
