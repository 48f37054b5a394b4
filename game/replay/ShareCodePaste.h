#pragma once
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

namespace game {

// The menu's "Paste code": takes a share code from the clipboard and starts its set-up (level,
// vehicle, pose, figures, seed) as `--code` does. A code that cannot be played here is refused on
// `_note`, in the player's language, with the reason in the log.
class ShareCodePaste : public engine::Component {
  public:
    engine::Ref<engine::Text> _note;

    static void fields(engine::FieldList<ShareCodePaste>& f);
    void onStart() override;
    // With the clipboard's text, or with `text` (tests, and machines without a clipboard).
    void paste();
    bool start(const std::string& text);

  private:
    void say(const std::string& key, const std::string& fallback);
};

} // namespace game
