#include "game/ui/GameSettings.h"

#include <cmath>
#include <sstream>

#include "game/core/StoredSetting.h"

namespace game {

void GameSettings::fields(engine::FieldList<GameSettings>& f) {
    f.add("_camZoom", &GameSettings::_camZoom)
        .add("_slowMo", &GameSettings::_slowMo)
        .ref("_sliderCam", &GameSettings::_sliderCam)
        .ref("_sliderSlowMo", &GameSettings::_sliderSlowMo);
    f.method("ChangeCamZoom", &GameSettings::ChangeCamZoom).method("ChangeSlowMo", &GameSettings::ChangeSlowMo);
}

namespace {

// A stored value the slider can show and the match can use: below `limit`, and inside the slider's
// range when there is a slider (one outside would be shown clamped while the match used it as it is).
float readSliderSetting(const GameSettings& reader, const std::string& key, float fallback, float limit,
                        const engine::Slider* slider) {
    std::ostringstream expected;
    if (slider)
        expected << "a value from " << slider->minValue << " to " << slider->maxValue;
    else
        expected << "a value below " << limit;
    auto valid = [&](float v) {
        if (!std::isfinite(v) || v >= limit) return false;
        return !slider || (v >= slider->minValue && v <= slider->maxValue);
    };
    return readStoredFloat(reader, key, fallback, valid, expected.str());
}

} // namespace

void GameSettings::onStart() {
    _camZoom = readSliderSetting(*this, "sliderCam", kDefaultCamZoom, kCamZoomLimit, _sliderCam.get());
    _slowMo = readSliderSetting(*this, "sliderSlowMo", kDefaultSlowMo, kSlowMoLimit, _sliderSlowMo.get());
    // Showing the stored values is no change by the player, so nothing is stored again.
    if (_sliderCam) _sliderCam->setValueWithoutNotify(_camZoom);
    if (_sliderSlowMo) _sliderSlowMo->setValueWithoutNotify(_slowMo);
}

void GameSettings::ChangeCamZoom() {
    if (!_sliderCam) return;
    _camZoom = _sliderCam->value;
    runtime().prefs().setFloat("sliderCam", _camZoom);
}

void GameSettings::ChangeSlowMo() {
    if (!_sliderSlowMo) return;
    _slowMo = _sliderSlowMo->value;
    runtime().prefs().setFloat("sliderSlowMo", _slowMo);
}

} // namespace game
