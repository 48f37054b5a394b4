#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiFieldTraits.h"

namespace engine {

template <class T> class FieldList;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

template <> struct UiEnumNames<TextAlign> {
    static constexpr std::pair<TextAlign, const char*> table[] = {
        {TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}};
};
template <> struct FieldTraits<TextAlign> : UiNamedEnumTraits<TextAlign> {};
template <> struct UiEnumNames<TextVerticalAlign> {
    static constexpr std::pair<TextVerticalAlign, const char*> table[] = {
        {TextVerticalAlign::Top, "top"},
        {TextVerticalAlign::Middle, "middle"},
        {TextVerticalAlign::Bottom, "bottom"}};
};
template <> struct FieldTraits<TextVerticalAlign> : UiNamedEnumTraits<TextVerticalAlign> {};

// A UTF-8 string drawn inside the object's rect; English, Russian and Chinese share one font.
// Text never takes the pointer, so a label does not hide the button under it.
class Text : public Component {
  public:
    std::string text;
    float fontSize = 36; // canvas units
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    // Breaks lines to the rect's width; otherwise only at newlines.
    bool wrap = true;

    static void fields(FieldList<Text>& f);
    void setText(std::string t) { text = std::move(t); }
};

} // namespace engine
