#pragma once
#include "engine/audio/SourcePool.h"

#include <memory>
#include <vector>

namespace engine {

class AudioDevice;
class SoundClip;

// One sound emitter: a main clip (restartable, may loop) and overlapping one-shots. It holds pooled
// sources only while they sound, so a silent voice costs nothing. The device must outlive it.
class Voice {
  public:
    static constexpr int defaultPriority = 128;
    static constexpr int lowestPriority = 256;
    // One-shots of one voice that may overlap; a further one cuts the oldest.
    static constexpr int maxOneShots = 4;

    explicit Voice(AudioDevice& device);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // A new clip cuts the main clip if it is playing; one-shots go on.
    void setClip(std::shared_ptr<const SoundClip> clip);
    const std::shared_ptr<const SoundClip>& clip() const { return clip_; }

    // Settings apply at once to everything the voice is playing. Volume is clamped to [0, 1], pitch
    // to >= 0 (1 = recorded speed), priority to [0, 256] (lower = more important).
    void setVolume(float volume);
    float volume() const { return volume_; }
    void setPitch(float pitch);
    float pitch() const { return pitch_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    // Keeps playing unheard, so unmuting resumes where the sound has got to.
    void setMute(bool mute);
    bool muted() const { return mute_; }
    void setPriority(int priority);
    int priority() const { return priority_; }

    // Plays the main clip from its start (again, if it was playing).
    void play();
    // Plays `clip` once on top of whatever sounds; `volumeScale` multiplies the voice volume.
    void playOneShot(const std::shared_ptr<const SoundClip>& clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void stop();

    // The main clip only; false once it ended, was stopped or was cut for a more important sound.
    bool isPlaying() const;
    int oneShotsPlaying() const;

  private:
    struct OneShot {
        SourceHandle handle;
        float volumeScale;
    };

    void configure(unsigned source, float volumeScale, bool loop) const;
    void applyGain();
    void startOn(SourceHandle handle, const SoundClip& clip, float volumeScale, bool loop);
    void dropFinishedOneShots();

    AudioDevice& device_;
    std::shared_ptr<const SoundClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    int priority_ = defaultPriority;
    SourceHandle main_;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
