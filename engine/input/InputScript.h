#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Input;

// Frame-stamped input read from a text file; see docs/scripted-input.md for the format.
class InputScript {
  public:
    struct Event {
        uint64_t frame = 0;
        std::string action; // press release tap key touch click quit
        std::string name;   // button, key or click target
        bool down = true;   // for key
        int touchId = 0;
        std::string touchPhase; // down move up
        Vec2 position;
        int line = 0;
    };

    // Throws LoadError naming the file and line on a malformed line.
    static InputScript load(const std::string& path);
    static InputScript parse(const std::string& text, const std::string& fileName);

    // Applies the events of `frame` (and releases taps from the frame before).
    void apply(uint64_t frame, Input& input);
    bool quitRequested(uint64_t frame) const;
    uint64_t lastFrame() const;
    const std::vector<Event>& events() const { return events_; }

  private:
    std::vector<Event> events_;
    std::vector<std::string> tapsToRelease_;
    size_t next_ = 0; // events before it are applied; a frame only looks at the ones from here
    std::optional<uint64_t> quitFrame_;
};

} // namespace engine
