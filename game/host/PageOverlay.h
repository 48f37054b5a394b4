#pragma once
#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace game {

// Shows the page the desktop host opened for a notice button (more games, privacy policy): the panel
// with the page's title and text while it is open. Close, bound to the panel's close button, asks the
// host to close it. Under any other host the panel stays hidden.
class PageOverlay : public engine::Component {
  public:
    engine::Ref<engine::Object> _panel;
    TextRef _txtTitle;
    TextRef _txtText;

    static void fields(engine::FieldList<PageOverlay>& f);

    void onStart() override;
    void onFrame() override;
    void Close();

  private:
    void show();
};

} // namespace game
