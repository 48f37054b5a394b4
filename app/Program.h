#pragma once
#include "app/Options.h"

namespace app {

bool displayAvailable();
// Runs the game with the options; returns the exit status.
int run(const Options& options);
// Drives the menu levels with the vehicles headless and prints the results as a Markdown table.
int playtest(const Options& options);

} // namespace app
