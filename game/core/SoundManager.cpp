#include "game/core/SoundManager.h"

#include <random>

#include "engine/audio/SoundSource.h"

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
    if (!_audio) return;
    auto index = pickCry();
    if (!index) {
        if (!_warnedNoCries)
            engine::logWarn(object().path(), " SoundManager: _audioCry is empty; figures stay silent");
        _warnedNoCries = true;
        return;
    }
    _audio->clip = _audioCry[*index];
    _audio->play();
}

} // namespace game
