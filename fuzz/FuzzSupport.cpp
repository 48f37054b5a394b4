#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"
#include "game/GameTypes.h"

namespace fuzz {

engine::Runtime& runtime() {
    static engine::Runtime* rt = [] {
        game::registerGameTypes();
        // Millions of rejected inputs would each log a line; the answers are checked, not read.
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return new engine::Runtime(); // headless, in-memory settings; kept for the whole run
    }();
    return *rt;
}

} // namespace fuzz
