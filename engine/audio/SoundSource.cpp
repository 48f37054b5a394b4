/*
 * Turns the plain fields of a component into calls on a Voice, which is made only when the scene
 * is live and a device exists. applyFields pushes changed fields; play runs it with aboutToPlay
 * set so that the clip is fetched before the voice starts, and playOneShot runs it so that the
 * shot starts with the current volume, pitch and mute. Clip names are checked and fetched through
 * the AudioSystem, and a fetched clip is kept until the name changes.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

void SoundSource::fields(FieldList<SoundSource>& f) {
    f.add("clip", &SoundSource::clip)
        .add("volume", &SoundSource::volume)
        .add("pitch", &SoundSource::pitch)
        .add("loop", &SoundSource::loop)
        .add("playOnStart", &SoundSource::playOnStart)
        .add("mute", &SoundSource::mute)
        .add("priority", &SoundSource::priority)
        .method("play", &SoundSource::play)
        .method("stop", &SoundSource::stop);
}

AudioSystem* SoundSource::system() const {
    return scene().dormant() ? nullptr : &scene().system<AudioSystem>();
}

Voice* SoundSource::voice() {
    if (!voice_) {
        AudioSystem* audio = system();
        if (!audio || !audio->device()) return nullptr;
        voice_ = std::make_unique<Voice>(*audio->device());
    }
    return voice_.get();
}

std::shared_ptr<const SoundClip> SoundSource::resolve(const ClipRef& ref, const char* field) {
    AudioSystem* audio = system();
    if (!audio) return nullptr;
    return audio->clip(ref, scene().name() + ": " + object().path() + ": SoundSource." + field);
}

void SoundSource::applyFields(bool aboutToPlay) {
    // The voice has every field already and no clip waits to be made: most sources, most frames.
    const Applied now{volume, pitch, priority, loop, mute};
    // aboutToPlay rules out the shortcut: a clip left unfetched while the voice was silent has to
    // be fetched now, even if no field changed.
    if (!aboutToPlay && voice_ && now == applied_ && clip == resolvedName_ &&
        (resolved_ || !resolvedNameKnown_ || !voice_->isPlaying()))
        return;
    Voice* v = voice();
    if (!v) return;
    applied_ = now;
    // Checked once per name, so an unknown name is reported once, not every frame.
    if (!(clip == resolvedName_)) {
        resolvedName_ = clip;
        resolved_.reset();
        AudioSystem* audio = system();
        resolvedNameKnown_ =
            audio && audio->knows(clip, scene().name() + ": " + object().path() + ": SoundSource.clip");
    }
    // A name changed during playback is fetched at once, since the old sound still counts as
    // playing here. setClip then cuts that sound, and the new clip stays silent until play().
    if (!resolved_ && resolvedNameKnown_ && (aboutToPlay || v->isPlaying())) resolved_ = resolve(clip, "clip");
    v->setClip(resolved_);
    v->setVolume(volume);
    v->setPitch(pitch);
    v->setLoop(loop);
    v->setMute(mute);
    v->setPriority(priority);
}

bool SoundSource::canSound() const { return enabled() && object().activeInHierarchy() && !scene().dormant(); }

void SoundSource::play() {
    if (!canSound()) return;
    applyFields(true);
    if (Voice* v = voice()) v->play();
}

void SoundSource::playOneShot(const ClipRef& other, float volumeScale) {
    if (!canSound()) return;
    applyFields();
    Voice* v = voice();
    if (!v) return;
    if (auto shot = resolve(other, "playOneShot")) v->playOneShot(shot, volumeScale);
}

void SoundSource::stop() {
    if (voice_) voice_->stop();
}

bool SoundSource::isPlaying() const { return voice_ && voice_->isPlaying(); }

void SoundSource::onEnable() {
    // Registering does not depend on playOnStart: a source that starts silent still needs its
    // fields handed over each frame.
    if (AudioSystem* audio = system()) audio->add(*this);
    if (playOnStart && !clip.empty()) play();
}

void SoundSource::onDisable() {
    stop();
    // Looked up, not made: a scene being torn down must not start its audio.
    if (auto* audio = scene().findSystem<AudioSystem>()) audio->remove(*this);
}

// The voice's destructor stops its sounds through a reference to the device, so the device must
// still exist at this point.
void SoundSource::onDestroy() { voice_.reset(); }

} // namespace engine
