/*
 * Writes a label's text through its reference, which is resolved on every call.
 */
#include "game/core/TextWidget.h"

namespace game {

void setWidgetText(const TextRef& widget, const std::string& text) {
    if (engine::Text* t = widget.get()) t->setText(text);
}

} // namespace game
