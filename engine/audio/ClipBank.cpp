#include "engine/audio/ClipBank.h"

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#include <sstream>

namespace engine {

ClipBank ClipBank::synthesised() {
    ClipBank bank;
    for (const std::string& name : Synth::clipNames()) bank.add(Synth::make(name));
    return bank;
}

void ClipBank::add(std::shared_ptr<const SoundClip> clip) {
    if (!clip) return;
    const std::string name = clip->name();
    clips_[name] = std::move(clip);
}

std::shared_ptr<const SoundClip> ClipBank::find(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    std::ostringstream known;
    for (const auto& [known_name, clip] : clips_) known << (known.tellp() > 0 ? ", " : "") << known_name;
    logError("audio: unknown sound clip \"", name, "\" (known clips: ", known.str(), ")");
    return nullptr;
}

std::vector<std::string> ClipBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

} // namespace engine
