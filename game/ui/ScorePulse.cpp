/*
 * Swells a text's rectangle when its string changes and lets it settle back. Each frame compares
 * the string with _last, restarts _age on a difference and derives the scale from _age.
 */
#include "game/ui/ScorePulse.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace game {

void ScorePulse::fields(engine::FieldList<ScorePulse>& f) {
    f.add("swell", &ScorePulse::swell).add("settleTime", &ScorePulse::settleTime);
}

void ScorePulse::onFrame() {
    const engine::Text* text = get<engine::Text>();
    engine::UiRect* rect = get<engine::UiRect>();
    if (!text || !rect) return;
    if (text->text != _last) {
        // The first text seen is where the counter starts, not a change.
        if (!_last.empty()) _age = 0;
        _last = text->text;
    } else {
        _age += time().unscaledDeltaTime;
    }
    // A settleTime of 0 or less gives t = 1, which means no swell and no division by zero.
    const float t = settleTime > 0 ? std::clamp(_age / settleTime, 0.0f, 1.0f) : 1.0f;
    // Squaring makes the swell drop quickly and end softly: with swell 1.18, t = 0.5 gives 1 +
    // 0.18 * 0.25 = 1.045.
    rect->setPressScale(1 + (swell - 1) * (1 - t) * (1 - t));
}

} // namespace game
