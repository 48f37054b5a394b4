#pragma once
#include "app/Options.h"

namespace app {

bool displayAvailable();
// Runs the game with the options; returns the exit status.
int run(const Options& options);

} // namespace app
