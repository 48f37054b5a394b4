/*
 * Maps names to sound clips that are either given ready or made by a stored function when first
 * found. Banks of synthesised clips hold makers that all lead to one process-wide table, so
 * separate banks end up with the same clip objects.
 */
#include "engine/audio/ClipBank.h"

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#include <mutex>
#include <sstream>

namespace engine {

namespace {
// One synthesised copy per process, made under a lock: runtimes of a batch run in parallel.
std::shared_ptr<const SoundClip> sharedSynthesised(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const SoundClip>> made;
    // Held while the clip is made too, so a second thread asking for the same name waits and then
    // gets the finished clip.
    std::lock_guard<std::mutex> guard(lock);
    auto& clip = made[name];
    if (!clip) clip = Synth::make(name);
    return clip;
}
} // namespace

ClipBank ClipBank::synthesised() {
    ClipBank bank;
    // The maker keeps its own copy of the name, because it runs long after this loop.
    for (const std::string& name : Synth::clipNames()) bank.addLazy(name, [name] { return sharedSynthesised(name); });
    return bank;
}

void ClipBank::add(std::shared_ptr<const SoundClip> clip) {
    if (!clip) return;
    // Copied before the move below empties the pointer through which the name is reached.
    const std::string name = clip->name();
    clips_[name] = Entry{std::move(clip), nullptr};
}

void ClipBank::addLazy(const std::string& name, Maker make) { clips_[name] = Entry{nullptr, std::move(make)}; }

std::shared_ptr<const SoundClip> ClipBank::find(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        const Entry& entry = it->second;
        // The result is cached in the mutable field; a maker that returns null is asked again at
        // the next find.
        if (!entry.clip && entry.make) entry.clip = entry.make();
        return entry.clip;
    }
    std::ostringstream known;
    for (const auto& [known_name, entry] : clips_) known << (known.tellp() > 0 ? ", " : "") << known_name;
    logError("audio: unknown sound clip \"", name, "\" (known clips: ", known.str(), ")");
    return nullptr;
}

bool ClipBank::made(const std::string& name) const {
    auto it = clips_.find(name);
    return it != clips_.end() && it->second.clip != nullptr;
}

std::vector<std::string> ClipBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : clips_) out.push_back(name);
    return out;
}

} // namespace engine
