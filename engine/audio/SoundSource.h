#pragma once
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"

#include <memory>

namespace engine {

class AudioSystem;
class SoundClip;

// A sound on an object: one main clip and overlapping one-shots. Game code may write the fields at any
// time; they reach the sound at the end of the frame, or at once on play. Sound stops when the
// component is disabled, its object deactivated or destroyed.
class SoundSource : public Component {
  public:
    ClipRef clip;
    float volume = 1.0f; // 0..1
    float pitch = 1.0f;  // playback speed, >= 0
    bool loop = false;
    // Plays the clip each time the source becomes enabled and active (the first time is its start).
    bool playOnStart = true;
    // Plays on unheard, so that unmuting resumes where the sound has got to.
    bool mute = false;
    // 0..256, lower = more important: when the device runs out of sources, the least important sound
    // is cut first.
    int priority = Voice::defaultPriority;

    static void fields(FieldList<SoundSource>& f);

    // Plays `clip` from its start (again, if it was playing). Ignored while the source is disabled or
    // its object inactive.
    void play();
    // Plays `other` once over whatever this source plays; `volumeScale` multiplies `volume`.
    void playOneShot(const ClipRef& other, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void stop();
    // The main clip only, as the mixer has got: false once a non-looping clip has ended.
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Hands the fields to the voice; the audio system calls this every frame.
    // The clip itself is made only once it is to sound: a source that never plays costs no synthesis.
    void applyFields(bool aboutToPlay = false);

  private:
    AudioSystem* system() const;
    // Disabled, inactive and template sources never sound.
    bool canSound() const;
    // Null in a dormant scene (templates never sound) and without a device.
    Voice* voice();
    std::shared_ptr<const SoundClip> resolve(const ClipRef& ref, const char* field);

    std::unique_ptr<Voice> voice_;
    // The fields as last handed to the voice (read only once the voice exists, so after a hand-over).
    struct Applied {
        float volume = 0, pitch = 0;
        int priority = 0;
        bool loop = false, mute = false;
        bool operator==(const Applied&) const = default;
    };
    Applied applied_;
    ClipRef resolvedName_;
    bool resolvedNameKnown_ = false;
    std::shared_ptr<const SoundClip> resolved_;
};

} // namespace engine
