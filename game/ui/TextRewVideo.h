#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// A label by the rewarded-video button that a binding hides (after the video was asked for).
class TextRewVideo : public engine::Component {
  public:
    static void fields(engine::FieldList<TextRewVideo>& f);
    void HideGO();
};

} // namespace game
