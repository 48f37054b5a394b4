#pragma once
#include "engine/runtime/Engine.h"
#include "engine/ui/Slider.h"

namespace game {

// The zoom and slow-motion sliders of the settings screen. Their ranges are scene data; the match
// reads the stored values when it starts (the camera's half-height is 34 - zoom, slow motion runs at
// time scale 2 - strength), so both ranges must stay below those limits.
class GameSettings : public engine::Component {
  public:
    float _camZoom = kDefaultCamZoom;
    float _slowMo = kDefaultSlowMo;
    engine::Ref<engine::Slider> _sliderCam;
    engine::Ref<engine::Slider> _sliderSlowMo;

    static constexpr float kDefaultCamZoom = 17.0f;
    static constexpr float kDefaultSlowMo = 1.7f;
    // A zoom of 34 leaves the camera no height; a strength of 2 stops time.
    static constexpr float kCamZoomLimit = 34.0f;
    static constexpr float kSlowMoLimit = 2.0f;

    static void fields(engine::FieldList<GameSettings>& f);

    void onStart() override;

    // Bound to the sliders' value changes.
    void ChangeCamZoom();
    void ChangeSlowMo();
};

} // namespace game
