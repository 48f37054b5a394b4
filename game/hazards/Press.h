#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class SliderJoint2D;
}

namespace game {

// A ram on a slider joint of its own. Its motor (speed, force and axis set in the content) runs from
// the moment the ram has risen above kTop in its parent's space until it has fallen below kBottom:
// one stroke per lift.
class Press : public engine::Component {
  public:
    engine::Ref<engine::SliderJoint2D> _slide;
    bool _up = false;

    static constexpr float kTop = 5;
    static constexpr float kBottom = -5;
    // The ram drawn with the "Head" sprite is the heavy one.
    static constexpr const char* kHeavySprite = "Head";
    static constexpr float kHeavyFactor = 3;

    static void fields(engine::FieldList<Press>& f);

    void onStart() override;
    void onFrame() override;
};

} // namespace game
