/*
 * Keeps the mute flag, the icon, the global volume and the stored "sound" value in step. onStart()
 * lets a stored value replace the scene's and applies the result; ChangeSound() flips the flag,
 * applies it and then stores it.
 */
#include "game/ui/SoundOptions.h"

#include "engine/audio/AudioService.h"

#include "game/core/StoredSetting.h"

namespace game {

void SoundOptions::fields(engine::FieldList<SoundOptions>& f) {
    f.add("_spOn", &SoundOptions::_spOn)
        .add("_spOff", &SoundOptions::_spOff)
        .add("mute", &SoundOptions::mute)
        .ref("img", &SoundOptions::img);
    f.method("ChangeSound", &SoundOptions::ChangeSound);
}

void SoundOptions::onStart() {
    if (std::optional<int> stored = readStoredFlag(*this, "sound", mute)) mute = *stored;
    apply();
}

void SoundOptions::ChangeSound() {
    mute = 1 - mute;
    apply();
    runtime().prefs().setInt("sound", mute);
}

void SoundOptions::apply() {
    if (mute != 0 && mute != 1) return;
    if (img) img->shape = mute == 0 ? _spOn : _spOff;
    engine::AudioService::of(runtime()).setGlobalVolume(mute == 0 ? 1.0f : 0.0f);
}

} // namespace game
