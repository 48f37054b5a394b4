#!/usr/bin/env bash
# Writes the screenshots of docs/ from headless runs of the built game (the sensible driver plays).
#   ./scripts/screenshots.sh [build/ragride]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-./build/ragride}"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
shot() { # file frame args...
    local file="$1" frame="$2"
    shift 2
    rm -rf "$save"/*
    "$game" --headless --save-dir "$save" --frames "$((frame + 1))" --screenshot "docs/$file" --at-frame "$frame" "$@" \
        >/dev/null 2>&1
    echo "docs/$file"
}
shot menu.png 20 --scene 1
# The background layers: far buttes, clouds and scenery along the canyon.
shot parallax.png 800 --scene 2 --level 2 --vehicle 0 --autodrive
shot crash-marks.png 400 --scene 2 --level 1 --vehicle 1 --autodrive
shot crash-slow-motion.png 330 --scene 2 --level 0 --vehicle 1 --autodrive
shot result-panel.png 1860 --scene 2 --level 1 --vehicle 1 --autodrive
shot crate-chain.png 372 --scene 2 --level 4 --vehicle 1 --autodrive
shot tank-firing.png 268 --scene 2 --level 4 --vehicle 3 --autodrive
shot grinder.png 900 --scene 2 --level 4 --vehicle 1 --autodrive
# The truck's upright lantern, a runner kicking up grass, the camera closing on the truck.
shot lantern-runner.png 172 --scene docs/scenes/lantern-runner.json --input docs/scenes/lantern-runner.input
shot rope-bridge.png 125 --scene docs/scenes/rope-bridge.json
# The six rides of the pre-run choice, the rover on show; the computer's car meeting the buggy.
shot vehicle-choice.png 30 --scene 2 --level 0 --vehicle 4 --lang EN
shot oncoming.png 195 --scene docs/scenes/oncoming.json --input docs/scenes/oncoming.input
shot menu-tractor.png 240 --scene 1
shot menu-page2.png 40 --scene 1 --input docs/scenes/menu-next-page.input
# Four of the menu levels mid-run, the truck driven by the sensible driver.
shot level-blade-pit.png 800 --scene 2 --level 7 --vehicle 1 --autodrive
shot level-rope-bridges.png 650 --scene 2 --level 8 --vehicle 1 --autodrive
shot level-press-row.png 700 --scene 2 --level 9 --vehicle 1 --autodrive
shot level-rush-hour.png 700 --scene 2 --level 10 --vehicle 1 --autodrive
shot fade-vignette.png 65 --scene 1 --input docs/scenes/menu-card-click.input
shot fade-black.png 1236 --scene 1
shot notice-panel.png 20 --scene 1 --input docs/scenes/notice-panel.input
# The labels in each language (the menu, the pre-run panel and the result panel).
shot menu-ru.png 20 --scene 1 --lang RU
shot menu-en.png 20 --scene 1 --lang EN
shot prerun-ru.png 30 --scene 2 --lang RU
shot prerun-en.png 30 --scene 2 --lang EN
shot result-ru.png 1860 --scene 2 --level 1 --vehicle 1 --autodrive --lang RU
shot result-en.png 1860 --scene 2 --level 1 --vehicle 1 --autodrive --lang EN
shot settings.png 30 --scene 1 --input docs/scenes/settings-open.input
shot platformer-jump.png 652 --scene 3 --input content/demo/platformer-run.input
# The result panel with the crash timeline, and its replay watched at 1/4x.
shot result-timeline.png 1860 --scene 2 --level 1 --vehicle 1 --autodrive
shot replay-quarter-speed.png 2010 --scene 2 --level 1 --vehicle 1 --autodrive --frames 2400 --input docs/scenes/replay-quarter-speed.input
