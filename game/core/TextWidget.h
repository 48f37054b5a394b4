#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// A text label the match core writes numbers into. Until the UI's text component is in the engine, any
// component that declares a string field "text" serves; content points at it like at any component.
using TextRef = engine::Ref<engine::Component>;

// Shows `text` on the widget; an unset or removed widget is skipped.
void setWidgetText(const TextRef& widget, const std::string& text);

} // namespace game
