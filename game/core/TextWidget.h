#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A text label the game writes into.
using TextRef = engine::Ref<engine::Text>;

// Shows `text` on the widget; an unset or removed widget is skipped.
void setWidgetText(const TextRef& widget, const std::string& text);

} // namespace game
