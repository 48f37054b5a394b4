/*
 * Picks a random cry through RunRandom and plays it on the source the caller passes in, while the
 * explosion clip is only held here for others to read. An empty cry list is logged once per
 * component.
 */
#include "game/core/SoundManager.h"

#include "engine/audio/SoundSource.h"
#include "game/replay/RunRandom.h"

namespace game {

void SoundManager::fields(engine::FieldList<SoundManager>& f) {
    f.add("_audioCry", &SoundManager::_audioCry).add("_boom", &SoundManager::_boom);
    f.order(-100);
}

std::optional<size_t> SoundManager::pickCry() {
    if (_audioCry.empty()) return std::nullopt;
    return size_t(RunRandom::of(runtime()).below(uint32_t(_audioCry.size())));
}

void SoundManager::PlayCry(engine::SoundSource* _audio) {
    // Tested before pickCry, so a call without a source draws no number from RunRandom.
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
