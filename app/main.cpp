/*
 * Picks one mode from the options and returns its status. Bad arguments end with 2 and help with 0
 * before any game type is registered; registration comes before every mode.
 */
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>

#include "app/Options.h"
#include "app/Program.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto err = app::parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "ragride: %s\nTry ragride --help.\n", err->c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    game::registerGameTypes();
    // Order decides when several are given: playtest wins over batch, and batch over replay. None
    // of them needs a display, so they come before that check.
    if (options.playtest) return app::playtest(options);
    if (!options.batch.empty()) return app::batch(options);
    if (!options.replay.empty()) return app::replay(options);
    // Without a display the demo turns headless and so passes the check below.
    if (options.demo) options.headless = options.headless || !app::displayAvailable();
    if (!options.headless && !app::displayAvailable()) {
        std::fprintf(stderr, "ragride: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                             "Run without a window instead:\n"
                             "  ragride --headless --demo              the bundled demo run\n"
                             "  ragride --headless --scene 2 --frames 600\n");
        return 1;
    }
    return app::run(options);
}
