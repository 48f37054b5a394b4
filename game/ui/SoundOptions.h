#pragma once
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"

namespace game {

// The sound on/off toggle: shows one of two icons and sets the global volume (the listener gain), so
// every source falls silent at once.
class SoundOptions : public engine::Component {
  public:
    engine::UiShape _spOn = "icon-sound";
    engine::UiShape _spOff = "icon-mute";
    int mute = 0; // 0 sound on, 1 muted; the scene value holds until "sound" is stored
    engine::Ref<engine::Image> img;

    static void fields(engine::FieldList<SoundOptions>& f);

    void onStart() override;

    // Bound to the toggle's click.
    void ChangeSound();

  private:
    // Any mute other than 0 or 1 changes nothing.
    void apply();
};

} // namespace game
