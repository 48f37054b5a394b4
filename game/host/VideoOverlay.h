#pragma once
#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace game {

// Shows the desktop host's simulated rewarded video: the panel while it plays, with the seconds left.
// Under any other host it stays hidden.
class VideoOverlay : public engine::Component {
  public:
    engine::Ref<engine::Object> _panel;
    TextRef _txtCountdown;

    static void fields(engine::FieldList<VideoOverlay>& f);

    void onStart() override;
    void onFrame() override;

  private:
    void show();
};

} // namespace game
