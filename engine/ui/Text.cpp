/*
 * Registers the text component's content fields, limiting the font size to 1..1000, and exposes
 * setText() to bindings as "SetText".
 */
#include "engine/ui/Text.h"

#include "engine/core/Registry.h"

namespace engine {

void Text::fields(FieldList<Text>& f) {
    f.add("text", &Text::text)
        .add("fontSize", &Text::fontSize)
        .range(1, 1000)
        .add("color", &Text::color)
        .add("alignment", &Text::alignment)
        .add("verticalAlignment", &Text::verticalAlignment)
        .add("wrap", &Text::wrap)
        .method("SetText", &Text::setText);
}

} // namespace engine
