/*
 * Polls the opener for failures each frame and shows the newest one for a while, timed by the
 * unscaled clock so that a pause does not hold it.
 */
#include "game/ui/OpenFailNote.h"

#include "engine/platform/UrlOpener.h"

namespace game {

void OpenFailNote::fields(engine::FieldList<OpenFailNote>& f) {
    f.ref("_text", &OpenFailNote::_text).add("showSeconds", &OpenFailNote::showSeconds);
}

void OpenFailNote::onStart() {
    if (!_text) _text = object().get<engine::Text>();
    setWidgetText(_text, "");
}

void OpenFailNote::onFrame() {
    double now = time().unscaledTime;
    auto failures = engine::urlOpener(runtime()).takeFailures();
    if (!failures.empty()) {
        setWidgetText(_text, "Could not open " + failures.back().url);
        // A new failure restarts the time: at second 10 with showSeconds 4, the line goes at 14.
        _hideAt = now + showSeconds;
    } else if (_hideAt > 0 && now >= _hideAt) {
        setWidgetText(_text, "");
        // Zero means no line is waiting to be hidden.
        _hideAt = 0;
    }
}

} // namespace game
