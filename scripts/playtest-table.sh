#!/usr/bin/env bash
# Drives every menu level with every vehicle as a new player would (the gas held, a turn when the
# vehicle lies on its back, backing up when held up) and writes the results to content/docs/playtest.md.
#   ./scripts/playtest-table.sh [build/ragride]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-./build/ragride}"
out=content/docs/playtest.md
table="$("$game" --playtest 2>/dev/null)"
cat > "$out" <<DOC
# Playtest: every level with every vehicle

Written by \`scripts/playtest-table.sh\` (\`ragride --playtest\`); run it again after changing levels,
vehicles or figures. Each run is the sensible driver of game/playtest: the gas held from the start,
"Turn" when the vehicle lies on its back or stands on its end for a second, a 1.5 s back-up when it is
held up upright for two seconds (and "Turn" if it is held up there again), for at most 60 s of game
time. Levels and vehicles are numbered from 0 as the match scene's loaders list them (level 0 is
"Meadow", 1 "Quarry", 2 "Canyon", 5 to 11 the menu's cards 4 to 10, content/docs/levels.md names
them; vehicles 0 buggy, 1 truck, 2 bike, 3 tank, 4 rover, 5 bicycle). Runs are deterministic: the
same build and content give the same table.

- frames: until the finish (60 frames a second); top speed: the vehicle body's, units per second;
- flashes: scoring impacts on figure segments; impact and fracture pts: the run's tallies;
- severed: parts severed (4 points each); flight s: seconds counted as flight (30 points each);
- score: the run's score as banked at the finish; turns, reached x: the driver's turns and how far
  the vehicle got.

$table
DOC
echo "$out"
