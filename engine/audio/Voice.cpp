/*
 * Plays one main clip and a list of overlapping one-shots on sources borrowed from the device's
 * pool. The voice keeps handles, not source ids, and asks the pool for the id at each use, because
 * a more important sound may have taken the source meanwhile. The setters store a value and push
 * it to whatever still sounds; configure gives the stored values to a source that is about to
 * start. The destructor returns every source, so a voice must not outlive its device.
 */
#include "engine/audio/Voice.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"

#include <AL/al.h>
#include <algorithm>

namespace engine {

namespace {
// NaN and negatives read as 0, so a bad value silences rather than poisoning the mix.
float atLeastZero(float value) { return value > 0.0f ? value : 0.0f; }
} // namespace

Voice::Voice(AudioDevice& device) : device_(device) {}

Voice::~Voice() { stop(); }

void Voice::configure(unsigned source, float volumeScale, bool loop) const {
    // Positionless: a 2D game hears every sound at the listener, undistanced and centred.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // Muting only sets the gain to 0; the source keeps running, so its position moves on.
    alSourcef(source, AL_GAIN, mute_ ? 0.0f : volume_ * volumeScale);
    alSourcef(source, AL_PITCH, pitch_);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Voice::startOn(SourceHandle handle, const SoundClip& clip, float volumeScale, bool loop) {
    const unsigned source = device_.sources().source(handle);
    const unsigned buffer = clip.bufferOn(device_);
    // Either is 0 on failure, when the pool had no source to give or the upload did not work;
    // nothing is started then.
    if (source == 0 || buffer == 0) return;
    // OpenAL refuses a new buffer on a playing source, so the stop must come first. It also makes
    // a repeated play begin at the start.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    configure(source, volumeScale, loop);
    alSourcePlay(source);
}

void Voice::setClip(std::shared_ptr<const SoundClip> clip) {
    // Handing over the same clip again must not disturb it while it sounds; a different or null
    // clip cuts the main sound but leaves the one-shots.
    if (clip == clip_) return;
    device_.sources().release(main_);
    main_ = {};
    clip_ = std::move(clip);
}

void Voice::applyGain() {
    SourcePool& pool = device_.sources();
    // A handle that is gone yields 0 and is skipped, so a source now used by another sound is
    // never touched.
    if (unsigned source = pool.source(main_)) alSourcef(source, AL_GAIN, mute_ ? 0.0f : volume_);
    for (const OneShot& shot : oneShots_)
        if (unsigned source = pool.source(shot.handle))
            alSourcef(source, AL_GAIN, mute_ ? 0.0f : volume_ * shot.volumeScale);
}

// The setters return early on an unchanged value: SoundSource pushes its fields every frame.
void Voice::setVolume(float volume) {
    // 1.5 becomes 1 and -0.2 becomes 0. NaN has to go before the comparison, as it never equals
    // itself and would defeat the early return.
    volume = std::min(atLeastZero(volume), 1.0f);
    if (volume == volume_) return;
    volume_ = volume;
    applyGain();
}

void Voice::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    applyGain();
}

void Voice::setPitch(float pitch) {
    pitch = atLeastZero(pitch);
    if (pitch == pitch_) return;
    pitch_ = pitch;
    SourcePool& pool = device_.sources();
    if (unsigned source = pool.source(main_)) alSourcef(source, AL_PITCH, pitch_);
    for (const OneShot& shot : oneShots_)
        if (unsigned source = pool.source(shot.handle)) alSourcef(source, AL_PITCH, pitch_);
}

void Voice::setLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (unsigned source = device_.sources().source(main_))
        alSourcei(source, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void Voice::setPriority(int priority) {
    priority = std::clamp(priority, 0, lowestPriority);
    if (priority == priority_) return;
    priority_ = priority;
    SourcePool& pool = device_.sources();
    pool.setPriority(main_, priority_);
    for (const OneShot& shot : oneShots_) pool.setPriority(shot.handle, priority_);
}

void Voice::play() {
    if (!clip_) return;
    SourcePool& pool = device_.sources();
    // A main clip that has ended or still plays keeps its source and restarts on it; a new one is
    // acquired only if the handle is gone.
    if (!pool.source(main_)) main_ = pool.acquire(priority_);
    startOn(main_, *clip_, 1.0f, loop_);
}

void Voice::playOneShot(const std::shared_ptr<const SoundClip>& clip, float volumeScale) {
    if (!clip) return;
    SourcePool& pool = device_.sources();
    // Finished shots go first so that the limit counts only sounding ones. New shots are added at
    // the back, so the front one is the oldest.
    dropFinishedOneShots();
    if (static_cast<int>(oneShots_.size()) >= maxOneShots) {
        pool.release(oneShots_.front().handle);
        oneShots_.erase(oneShots_.begin());
    }
    OneShot shot{pool.acquire(priority_), atLeastZero(volumeScale)};
    // Without a source the shot is dropped, not queued for later.
    if (!pool.source(shot.handle)) return;
    startOn(shot.handle, *clip, shot.volumeScale, false);
    oneShots_.push_back(shot);
}

void Voice::stop() {
    SourcePool& pool = device_.sources();
    pool.release(main_);
    main_ = {};
    for (const OneShot& shot : oneShots_) pool.release(shot.handle);
    oneShots_.clear();
}

bool Voice::isPlaying() const { return device_.sources().isPlaying(main_); }

int Voice::oneShotsPlaying() const {
    const SourcePool& pool = device_.sources();
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [&](const OneShot& shot) { return pool.isPlaying(shot.handle); }));
}

void Voice::dropFinishedOneShots() {
    SourcePool& pool = device_.sources();
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        if (pool.isPlaying(shot.handle)) return false;
        // Gives back a source that ran out; if another sound has already taken it, the stale
        // handle makes this do nothing.
        pool.release(shot.handle);
        return true;
    });
}

} // namespace engine
