/*
 * Polls the desktop host at start and on each frame, and shows or hides the video panel to match.
 */
#include "game/host/VideoOverlay.h"

#include "game/host/DesktopHost.h"
#include "game/localization/WordOr.h"

namespace game {

void VideoOverlay::fields(engine::FieldList<VideoOverlay>& f) {
    f.ref("_panel", &VideoOverlay::_panel).ref("_txtCountdown", &VideoOverlay::_txtCountdown);
}

void VideoOverlay::onStart() { show(); }

void VideoOverlay::onFrame() { show(); }

void VideoOverlay::show() {
    auto* desktop = dynamic_cast<DesktopHost*>(&runtime().host());
    // False under another host, so desktop is not null wherever playing is true, as the countdown
    // line below needs.
    const bool playing = desktop && !desktop->videoPlaying().empty();
    if (_panel && _panel->activeSelf() != playing) _panel->setActive(playing);
    if (playing) setWidgetText(_txtCountdown, wordOr("video", "Video") + " " + std::to_string(desktop->videoSecondsLeft()));
}

} // namespace game
