/*
 * Offers HideGO to bindings by name; it deactivates the component's whole object.
 */
#include "game/ui/TextRewVideo.h"

namespace game {

void TextRewVideo::fields(engine::FieldList<TextRewVideo>& f) { f.method("HideGO", &TextRewVideo::HideGO); }

void TextRewVideo::HideGO() { object().setActive(false); }

} // namespace game
