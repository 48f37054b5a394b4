#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiFieldTraits.h"
#include "engine/ui/UiShapes.h"

namespace engine {

template <class T> class FieldList;

// A shape name checked against uiShapeNames() when content sets it.
struct UiShape {
    std::string name = "box";
    UiShape() = default;
    UiShape(std::string n) : name(std::move(n)) {}
    UiShape(const char* n) : name(n) {}
    bool operator==(const UiShape&) const = default;
};

template <> struct FieldTraits<UiShape> {
    static void load(const Json& j, UiShape& v, LoadContext& c);
    static Json save(const UiShape& v) { return v.name; }
    static void remap(UiShape&, const CopyContext&) {}
};

template <> struct UiEnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> table[] = {{FillMethod::Horizontal, "horizontal"},
                                                                   {FillMethod::Radial, "radial"}};
};
template <> struct FieldTraits<FillMethod> : UiNamedEnumTraits<FillMethod> {};

// A filled vector shape over the object's rect. Only images with raycastTarget take the pointer.
class Image : public Component {
  public:
    Color color{1, 1, 1, 1};
    UiShape shape;
    float cornerRadius = 16; // canvas units, for "rounded"
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;
    // Set by code (a downloaded icon): drawn over the rect in place of the shape. Not content.
    std::shared_ptr<const Picture> picture;

    static void fields(FieldList<Image>& f);

    // Multiplies the colour when drawn; a Button's state look. Not content.
    void setTint(Color t) { tint_ = t; }
    Color tint() const { return tint_; }
    Color drawnColor() const;

    // The shape's outlines and triangles over a rect of `size`, kept while nothing changes.
    const UiShapeMesh& shapeMesh(Vec2 size) const {
        return shapeCache_.get(shape.name, size, cornerRadius, fillMethod, fillAmount);
    }

  private:
    Color tint_{1, 1, 1, 1};
    mutable UiShapeCache shapeCache_;
};

} // namespace engine
