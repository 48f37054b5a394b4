/*
 * Fills the result panel once the run has finished and wires its buttons. Until then each frame
 * looks for a finished manager and a crash timeline; the fill then writes the share code, the
 * tally rows and one clickable bar per slice of the run. The frame count stored by the fill later
 * turns a bar's index into the frame to replay from.
 */
#include "game/replay/TimelinePanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/IGameManager.h"
#include "game/core/PlayerPose.h"
#include "game/replay/CrashTimeline.h"
#include "game/replay/ReplayService.h"
#include "game/replay/RunRandom.h"
#include "game/replay/ShareCode.h"

namespace game {

void TimelinePanel::fields(engine::FieldList<TimelinePanel>& f) {
    f.ref("_chart", &TimelinePanel::_chart)
        .add("_rows", &TimelinePanel::_rows)
        .ref("_code", &TimelinePanel::_code)
        .add("buckets", &TimelinePanel::buckets)
        .add("barColor", &TimelinePanel::barColor);
}

void TimelinePanel::onStart() {
    engine::Runtime* rt = &runtime();
    // Replaces a handler set before the start, so a custom one has to be assigned afterwards.
    onBarClicked = [rt](long frame) {
        if (auto* replays = rt->service<ReplayService>()) replays->request(frame);
        else engine::logWarn("replay: this program keeps no recording of the run");
    };
    if (engine::Object* copy = object().findChild("CopyCode"))
        if (auto* button = copy->get<engine::Button>()) {
            engine::Ref<TimelinePanel> self = this;
            button->addListener([self] {
                if (TimelinePanel* p = self.get()) p->copyCode();
            });
        }
    if (engine::Object* replay = object().findChild("Replay"))
        if (auto* button = replay->get<engine::Button>()) {
            engine::Ref<TimelinePanel> self = this;
            button->addListener([self] {
                // The button replays the whole run, as a bar starting at frame 0 would.
                if (TimelinePanel* p = self.get(); p && p->onBarClicked) p->onBarClicked(0);
            });
        }
}

void TimelinePanel::onFrame() {
    if (filled_) return;
    auto* m = scene().find<IGameManager>();
    // The timeline test is a precondition of fill(), which dereferences it unchecked.
    if (m && m->finish && CrashTimeline::of(scene())) fill();
}

// The first frame of the bar's slice, rounded down: with 1000 frames and 24 buckets, bar 5 begins
// at 5000 / 24 = 208. An index out of range is clamped to the nearest bar, and before the fill the
// result is 0.
long TimelinePanel::barFrame(int bar) const {
    const int n = std::max(buckets, 1);
    return frames_ * std::clamp(bar, 0, n - 1) / n;
}

// Gathers the set-up from the live scene, the preferences and the run's seed. Without a manager or
// a pose component, those fields keep the defaults of RunSetup.
std::string TimelinePanel::runCode() {
    RunSetup s;
    engine::Prefs& prefs = runtime().prefs();
    if (auto* m = scene().find<IGameManager>()) {
        s.level = m->curLevel;
        s.vehicle = m->curTransport;
    }
    if (auto* pose = scene().find<PlayerPose>()) s.pose = pose->curPose;
    s.figures = prefs.getInt("openStick");
    s.seed = RunRandom::of(runtime()).seed();
    return ShareCode::encode(s);
}

void TimelinePanel::copyCode() {
    const std::string code = runCode();
    if (engine::Text* t = _code.get()) t->setText(code);
    std::string why;
    if (engine::copyToClipboard(code, &why))
        engine::logInfo("share code ", code, " copied");
    else
        engine::logInfo("share code ", code, " (not copied: ", why, ")");
}

void TimelinePanel::fill() {
    // Set first, so that a missing chart ends the fill for good instead of repeating it every
    // frame.
    filled_ = true;
    if (engine::Text* t = _code.get()) t->setText(runCode());
    const CrashTimeline& t = *CrashTimeline::of(scene());
    frames_ = t.frame();
    const auto tally = t.byKind();
    for (size_t k = 0; k < _rows.size() && k < tally.size(); ++k)
        if (engine::Text* row = _rows[k].get())
            row->setText(std::to_string(tally[k].points) + " (" + std::to_string(tally[k].count) + "\u00d7)");
    engine::Object* chart = _chart.get();
    auto* area = chart ? chart->get<engine::UiRect>() : nullptr;
    if (!area) return;
    const int n = std::max(buckets, 1);
    const std::vector<int> points = t.pointsOverTime(n, frames_);
    // At least 1, so that a run without points does not divide by zero below.
    const int top = std::max(1, *std::max_element(points.begin(), points.end()));
    const engine::Vec2 size = area->sizeDelta;
    const float slot = size.x / float(n);
    for (int i = 0; i < n; ++i) {
        engine::Object& bar = scene().createObject("Bar" + std::to_string(i), chart);
        auto& rect = bar.add<engine::UiRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        // A tenth of the slot stays free on either side: an area 480 wide with 24 buckets has
        // slots of 20, and bars 16 wide that start 2 in.
        rect.anchoredPosition = {float(i) * slot + slot * 0.1f, 0};
        // A sliver even for no points, so that every slice of the run can be clicked.
        rect.sizeDelta = {slot * 0.8f, std::max(4.0f, size.y * float(points[size_t(i)]) / float(top))};
        auto& image = bar.add<engine::Image>();
        image.color = points[size_t(i)] > 0 ? barColor : engine::Color{0.25f, 0.34f, 0.42f, 0.35f};
        auto& button = bar.add<engine::Button>();
        engine::Ref<TimelinePanel> self = this;
        button.addListener([self, i] {
            if (TimelinePanel* p = self.get(); p && p->onBarClicked) p->onBarClicked(p->barFrame(i));
        });
    }
}

} // namespace game
