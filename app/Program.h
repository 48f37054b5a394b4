#pragma once
#include "app/Options.h"

namespace app {

bool displayAvailable();
// Runs the game with the options; returns the exit status.
int run(const Options& options);
// Drives the menu levels with the vehicles headless and prints the results as a Markdown table.
int playtest(const Options& options);
// Re-runs a recording; 0 when every world check matched, 3 at the first difference, 2 when refused.
int replay(const Options& options);
// Plays the runs of a batch plan side by side and writes their CSV rows.
int batch(const Options& options);

} // namespace app
