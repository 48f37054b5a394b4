/*
 * Runs two kinds of screen transition as routines that step a value, draw it and wait.
 * RestartLevel and PlayLevel both end in closeVignette and differ only in whether a scene is
 * loaded after it; PlayScreenBlack runs ScreenBlack, which fades to black, calls the respawn and
 * fades back. The routines share the public field i only as a readout, so one does not disturb the
 * other's progress.
 */
#include "game/ui/CamEffect.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/CameraEffects.h"
#include "engine/ui/Image.h"
#include "game/hazards/RespawnMenu.h"

namespace game {

void CamEffect::fields(engine::FieldList<CamEffect>& f) {
    f.ref("_vig", &CamEffect::_vig)
        .ref("_black", &CamEffect::_black)
        .add("i", &CamEffect::i)
        .add("_activ", &CamEffect::_activ)
        .add("_level", &CamEffect::_level);
    f.method("RestartLevel", &CamEffect::RestartLevel).method("PlayLevel", &CamEffect::PlayLevel);
}

void CamEffect::onStart() {
    engine::Vignette* v = get<engine::Vignette>();
    _vig = v ? v : &object().add<engine::Vignette>();
}

void CamEffect::RestartLevel() { startRoutine(CloseScreen()); }

void CamEffect::PlayLevel(int level) {
    _level = level;
    startRoutine(CloseMainMenu(level));
}

void CamEffect::PlayScreenBlack(engine::Object& _go) { startRoutine(ScreenBlack(engine::Ref<engine::Object>(&_go))); }

void CamEffect::setVignette(float intensity) {
    // A transition may start before this component's first frame (a click in the first frame).
    if (!_vig) onStart();
    // Set from the first step on and not cleared again by this class; holdsVignette reports it.
    _vigHeld = true;
    _vig->intensity = intensity;
    _vig->setEnabled(true);
}

void CamEffect::setBlack(float opacity) {
    if (_black) _black->color = engine::Color{0, 0, 0, std::clamp(opacity, 0.0f, 1.0f)};
}

engine::Routine CamEffect::CloseScreen() { return closeVignette(std::nullopt); }

engine::Routine CamEffect::CloseMainMenu(int level) { return closeVignette(level); }

// Steps run 0.15, 0.25 and so on to about 0.95; the next would pass 1, so the loop ends and the
// last setVignette closes the picture fully before the load.
engine::Routine CamEffect::closeVignette(std::optional<int> sceneToLoad) {
    // The time scale is set to 1 on every step, so the picture closes even from a paused match.
    for (float step = kVignetteStart; step <= 1; step += kVignetteRate) {
        i = step;
        setVignette(step);
        time().timeScale = 1;
        co_await engine::wait(kStep);
    }
    setVignette(1);
    if (sceneToLoad) runtime().loadScene(*sceneToLoad);
}

// Both deadlines are fixed when the step begins, and the clock is read again at each check, so a
// pause that starts in the middle of a step still lets it end. The 1e-9 absorbs rounding in the
// sums.
engine::Until CamEffect::blackStep() {
    const engine::Time* t = &time();
    const double gameEnd = t->time + kStep;
    const double realEnd = t->unscaledTime + kStep;
    return engine::until([t, gameEnd, realEnd] {
        return t->time + 1e-9 >= gameEnd || (t->timeScale == 0 && t->unscaledTime + 1e-9 >= realEnd);
    });
}

engine::Routine CamEffect::ScreenBlack(engine::Ref<engine::Object> go) {
    bool activ = false;
    _activ = false;
    float step = kBlackStart;
    while (true) {
        i = step;
        // Opacity is 1 minus the distance from 0: step -1.1 gives -0.1, clamped to clear, -0.5
        // gives half black and 0 gives full black.
        setBlack(1 - std::fabs(step));
        co_await blackStep();
        step += kBlackRate;
        if (step >= kBlackEnd) break;
        // The running sum may miss 0 by a rounding error, so the test is for reaching it, and
        // activ keeps the respawn to one call per fade.
        if (step >= 0 && !activ) {
            activ = true;
            _activ = true;
            // Whether the object still exists is the respawn's to judge.
            if (RespawnMenu* respawn = scene().find<RespawnMenu>()) respawn->RespawnTracktor(go.get());
        }
    }
}

} // namespace game
