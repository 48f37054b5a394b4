#include "game/core/SoundManager.h"

#include <random>

namespace game {

void SoundManager::fields(engine::FieldList<SoundManager>& f) {
    f.add("_audioCry", &SoundManager::_audioCry).add("_boom", &SoundManager::_boom);
    f.order(-100);
}

std::optional<size_t> SoundManager::pickCry() {
    if (_audioCry.empty()) return std::nullopt;
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_int_distribution<size_t>(0, _audioCry.size() - 1)(rng);
}

void SoundManager::PlayCry(engine::SoundSource* _audio) {
    // Playing waits for the engine's sound source.
    (void)_audio;
}

} // namespace game
