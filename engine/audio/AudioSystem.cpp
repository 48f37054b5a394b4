/*
 * Keeps one scene's list of sources and connects them to the runtime's audio service. Sources join
 * and leave through add and remove, and lateFrame lets the live ones apply their fields before it
 * advances the service. Clip requests are checked by name first, so an unknown one is logged with
 * the caller's place and never reaches the bank's own error.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(Scene& scene) : SceneSystem(scene), service_(AudioService::of(scene.runtime())) {}

AudioDevice* AudioSystem::device() const { return service_.device(); }

bool AudioSystem::knows(const ClipRef& ref, const std::string& where) const {
    if (ref.empty()) return false;
    if (service_.clips().contains(ref.name)) return true;
    std::string known;
    for (const std::string& name : service_.clips().names()) known += (known.empty() ? "" : ", ") + name;
    logError(where, ": unknown sound clip \"", ref.name, "\"; use one of: ", known);
    return false;
}

std::shared_ptr<const SoundClip> AudioSystem::clip(const ClipRef& ref, const std::string& where) const {
    if (!knows(ref, where)) return nullptr;
    return service_.clips().find(ref.name);
}

void AudioSystem::add(SoundSource& source) {
    Ref<SoundSource> ref(&source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioSystem::remove(SoundSource& source) { std::erase(sources_, Ref<SoundSource>(&source)); }

void AudioSystem::lateFrame() {
    // One pass that drops the destroyed and hands over the rest's fields, in the list's order. Only
    // sources are ever listed, so the handle's component needs no checked cast.
    size_t kept = 0;
    for (size_t i = 0; i < sources_.size(); ++i) {
        // A destroyed source gives null and its slot is reused: A, destroyed, C is packed to A, C,
        // and the resize below cuts the leftover tail.
        auto* source = static_cast<SoundSource*>(HandleTable::component(sources_[i].handle()));
        if (!source) continue;
        sources_[kept++] = sources_[i];
        source->applyFields();
    }
    sources_.resize(kept);
    // Comes after the loop so that a loopback mix already hears this frame's fields.
    service_.advance(scene().time().unscaledDeltaTime);
}

} // namespace engine
