#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

// A running light over a row of arrows: one arrow lit at a time, stepping along the list every
// 0.25 s of game time and back to the first after the last. Each arrow is coloured through its UI
// Image, or its SpriteRenderer when it has no Image. An empty list runs nothing.
class ArrowAnim : public engine::Component {
  public:
    static constexpr float kStepSeconds = 0.25f;
    std::vector<engine::Ref<engine::Object>> arrows;
    engine::Color _color1{0.45f, 0.45f, 0.45f, 1};
    engine::Color _color2{1, 0.85f, 0.2f, 1};

    static void fields(engine::FieldList<ArrowAnim>& f);
    void onStart() override;

  private:
    engine::Routine Run();
    void Colour(engine::Object& arrow, engine::Color color);
};

} // namespace game
