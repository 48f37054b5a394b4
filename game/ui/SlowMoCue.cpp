/*
 * Derives one "slowed" flag per frame and drives two outputs from it: a vignette that moves
 * gradually towards its target, and a label that switches at once. onStart() finds the manager and
 * reuses or adds the vignette that onFrame() then works on.
 */
#include "game/ui/SlowMoCue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/CameraEffects.h"
#include "engine/ui/Text.h"
#include "game/core/IGameManager.h"
#include "game/ui/CamEffect.h"

namespace game {

void SlowMoCue::fields(engine::FieldList<SlowMoCue>& f) {
    f.add("intensity", &SlowMoCue::intensity).add("easeSpeed", &SlowMoCue::easeSpeed).ref("_label", &SlowMoCue::_label);
}

void SlowMoCue::onStart() {
    _iManager = scene().find<IGameManager>();
    engine::Vignette* v = get<engine::Vignette>();
    _vignette = v ? v : &object().add<engine::Vignette>();
    if (_label) _label->setActive(false);
}

void SlowMoCue::onFrame() {
    const bool slowed = _iManager && _iManager->slowMo && !_iManager->isMainMenu && !_iManager->_pause;
    // A closing transition owns the vignette from its first step on.
    const CamEffect* transition = get<CamEffect>();
    if (_vignette && !(transition && transition->holdsVignette())) {
        const float target = slowed ? intensity : 0.0f;
        const float step = easeSpeed * time().unscaledDeltaTime;
        float& v = _vignette->intensity;
        // A constant step, stopped at the target by min or max so that it cannot overshoot. With
        // easeSpeed 5 at 60 frames per second the step is about 0.083, so going from 0 to 0.3
        // takes four frames.
        v = v < target ? std::min(target, v + step) : std::max(target, v - step);
        _vignette->setEnabled(v > 0);
    }
    if (!_label) return;
    _label->setActive(slowed);
    if (auto* text = _label->get<engine::Text>(); text && slowed) {
        char buf[16];
        // The two escaped bytes are the multiplication sign in UTF-8, so a time scale of 0.3 reads
        // "×0.3".
        std::snprintf(buf, sizeof buf, "\xC3\x97%.1f", double(time().timeScale));
        text->setText(buf);
    }
}

} // namespace game
