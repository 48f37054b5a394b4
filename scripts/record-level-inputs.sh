#!/usr/bin/env bash
# Records, for every menu level and every vehicle, a scripted input that drives it to the finish:
# the sensible driver (--autodrive) plays it and writes what it pressed (--record-input); the script
# is then played back headless from a fresh save to check that it reaches the finish. Writes
# content/inputs/<level file>-<vehicle>.input; the header names the level and the vehicle.
#   ./scripts/record-level-inputs.sh [build/ragride]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-./build/ragride}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p content/inputs
rm -f content/inputs/*.input
python3 -c 'import sys; sys.path.insert(0, "scripts"); import make_menu_cards as m, make_levels as l
from check_levels import load_json, component
titles = {v.name: v.title for v in l.LEVELS}
def objects(o):
    yield o
    for c in o.get("children", []):
        yield from objects(c)
cars = [r["template"].split("/")[-1] for o in objects(load_json("content/scenes/match.json"))
        if component(o, "TransportManager") for r in component(o, "TransportManager")["transport"]]
for f, i, _ in m.CARDS:
    for v, car in enumerate(cars):
        print(f, i, titles[f].replace(" ", "_"), v, car)' |
xargs -P4 -n5 sh -c '
  file=$0 index=$1 title=$2 vehicle=$3 car=$4 tmp="'"$tmp"'/$0-$3" game="'"$game"'"
  mkdir -p "$tmp"
  "$game" --headless --scene 2 --level "$index" --vehicle "$vehicle" --autodrive --frames 3600 \
    --save-dir "$tmp/rec" --record-input "$tmp/script" >/dev/null 2>&1
  if "$game" --playtest --level "$index" --vehicle "$vehicle" --input "$tmp/script" 2>/dev/null | tail -1 |
     grep -q "| yes |"; then
    { echo "# vehicle $vehicle ($car)"
      echo "# $title (level $index): the sensible driver'"'"'s run, recorded by scripts/record-level-inputs.sh;" | tr _ " "
      echo "# play it with: ragride --headless --scene 2 --level $index --vehicle $vehicle --input content/inputs/$file-$car.input"
      cat "$tmp/script"; } > "content/inputs/$file-$car.input"
  else
    echo "$file: level $index, vehicle $vehicle: the recorded run does not finish" >&2
  fi'
ls content/inputs | wc -l
