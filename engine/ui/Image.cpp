/*
 * Registers an image's content fields and loads its shape name, checking it against the known
 * names so that a misspelt one is reported with the valid choices. The tint and picture stay
 * unregistered because code sets them.
 */
#include "engine/ui/Image.h"

#include "engine/core/Registry.h"
#include "engine/render/ColorOps.h"

namespace engine {

void FieldTraits<UiShape>::load(const Json& j, UiShape& v, LoadContext& c) {
    if (!j.is_string()) c.fail("expected a shape name, got " + jsonKind(j));
    std::string name = j.get<std::string>();
    if (!isUiShape(name)) {
        std::string known;
        for (const std::string& n : uiShapeNames()) known += (known.empty() ? "" : ", ") + n;
        c.fail("unknown shape \"" + name + "\"; known shapes: " + known);
    }
    v.name = name;
}

void Image::fields(FieldList<Image>& f) {
    f.add("color", &Image::color)
        .add("shape", &Image::shape)
        .add("cornerRadius", &Image::cornerRadius)
        .add("fillAmount", &Image::fillAmount)
        .add("fillMethod", &Image::fillMethod)
        .add("raycastTarget", &Image::raycastTarget);
}

// The tint stays apart from the content colour, so changing a state look never overwrites it.
Color Image::drawnColor() const { return multiply(color, tint_); }

} // namespace engine
