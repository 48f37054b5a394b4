#!/usr/bin/env bash
# Records, for every menu level, a scripted input that drives it to the finish: the sensible driver
# (--autodrive) plays it with the truck (then the other vehicles, if the truck's run does not finish
# when played back), and the run it recorded is played back headless from a fresh save to check that
# it reaches the finish. Writes content/inputs/<level file>.input; the first line names the vehicle.
#   ./scripts/record-level-inputs.sh [build/ragride]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-./build/ragride}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p content/inputs
python3 -c 'import sys; sys.path.insert(0, "scripts"); import make_menu_cards as m, make_levels as l
titles = {v.name: v.title for v in l.LEVELS}
for f, i, _ in m.CARDS: print(f, i, titles[f].replace(" ", "_"))' |
while read -r file index title; do
  done_=no
  for vehicle in 1 0 3 2; do
    rm -rf "$tmp/rec" "$tmp/play"
    "$game" --headless --scene 2 --level "$index" --vehicle "$vehicle" --autodrive --frames 3600 \
      --save-dir "$tmp/rec" --record-input "$tmp/script" >/dev/null 2>&1
    finish="$("$game" --headless --scene 2 --level "$index" --vehicle "$vehicle" --input "$tmp/script" \
      --save-dir "$tmp/play" --dump IGameManager 2>/dev/null | grep -c '"finish": true' || true)"
    if [ "$finish" = 1 ]; then
      { echo "# vehicle $vehicle"
        echo "# ${title//_/ } (level $index): the sensible driver's run, recorded by scripts/record-level-inputs.sh;"
        echo "# play it with: ragride --headless --scene 2 --level $index --vehicle $vehicle --input content/inputs/$file.input"
        cat "$tmp/script"; } > "content/inputs/$file.input"
      echo "$file: level $index, vehicle $vehicle finishes"
      done_=yes
      break
    fi
  done
  [ "$done_" = yes ] || echo "$file: level $index: no vehicle's recorded run finishes" >&2
done
