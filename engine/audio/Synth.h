#pragma once
#include "engine/audio/SoundClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Makes the game's sound clips from code at start-up, so that no sound files ship. Each clip is the
// same on every run and machine.
class Synth {
  public:
    // Base frequency of the engine hum: 76 Hz and its half both fit a whole number of cycles in the
    // one-second loop, which is what lets the loop wrap without a click.
    static constexpr float engineHumHz = 76.0f;

    // "engine" (a seamless loop), "boom", "cry1".."cry4", "click", "shot", "step1".."step3", "hit",
    // "whoosh".
    static const std::vector<std::string>& clipNames();
    // Null, with a logged error, for a name not in clipNames().
    static std::shared_ptr<SoundClip> make(const std::string& name);
};

} // namespace engine
