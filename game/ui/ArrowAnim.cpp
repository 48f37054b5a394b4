/*
 * Runs an endless routine that lights one arrow at a time, waiting a fixed step between arrows.
 */
#include "game/ui/ArrowAnim.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game {

void ArrowAnim::fields(engine::FieldList<ArrowAnim>& f) {
    f.add("arrows", &ArrowAnim::arrows).add("_color1", &ArrowAnim::_color1).add("_color2", &ArrowAnim::_color2);
}

// Without arrows the routine would start over at once, for ever, inside one frame.
void ArrowAnim::onStart() {
    if (!arrows.empty()) startRoutine(Run());
}

void ArrowAnim::Colour(engine::Object& arrow, engine::Color color) {
    if (auto* image = arrow.get<engine::Image>())
        image->color = color;
    else if (auto* sprite = arrow.get<engine::SpriteRenderer>())
        sprite->color = color;
}

engine::Routine ArrowAnim::Run() {
    for (;;) {
        for (size_t i = 0; i < arrows.size(); ++i) {
            // The whole row is dimmed first, which also puts out the arrow lit in the step before.
            for (auto& arrow : arrows)
                if (arrow) Colour(*arrow, _color1);
            if (arrows[i]) Colour(*arrows[i], _color2);
            // An unset arrow still takes its step, so the row stays dark that long.
            co_await engine::wait(kStepSeconds);
        }
    }
}

} // namespace game
