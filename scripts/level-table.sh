#!/usr/bin/env bash
# Plays every menu level with every vehicle twice, headless: with its recorded script
# (content/inputs/<level file>-<vehicle>.input) and with the sensible driver of --playtest; writes the
# table to content/docs/levels.md.
#   ./scripts/level-table.sh [build/ragride]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-./build/ragride}"
out=content/docs/levels.md
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# card, level index, level file, title; then the vehicles' template names in index order.
python3 - > "$tmp/lineup" <<'PY'
import sys
sys.path.insert(0, "scripts")
import make_menu_cards as m, make_levels as l
from check_levels import load_json, component
titles = {v.name: v.title for v in l.LEVELS}
for n, (f, i, _) in enumerate(m.CARDS, 1):
    print("level", n, i, f, titles[f].replace(" ", "_"))
match = load_json("content/scenes/match.json")
def objects(o):
    yield o
    for c in o.get("children", []):
        yield from objects(c)
for o in objects(match):
    t = component(o, "TransportManager")
    if t:
        for v, ref in enumerate(t["transport"]):
            print("vehicle", v, ref["template"].split("/")[-1])
PY

vehicles=$(awk '$1 == "vehicle" {print $2}' "$tmp/lineup")
awk '$1 == "level" {print $3, $4}' "$tmp/lineup" | while read -r index file; do
  awk -v i="$index" -v f="$file" '$1 == "vehicle" {print i, f, $2, $3}' "$tmp/lineup"
done | xargs -P4 -n4 sh -c '
  "$0" --playtest --level "$1" --vehicle "$3" --input "content/inputs/$2-$4.input" 2>/dev/null | tail -1 > "'"$tmp"'/script-$1-$3"
  "$0" --playtest --level "$1" --vehicle "$3" 2>/dev/null | tail -1 > "'"$tmp"'/driver-$1-$3"' "$game"

# A playtest row: | level | vehicle | finishes | frames | top | flashes | impact | fracture | severed | flight | score | ...
field() { awk -F'|' -v n="$2" '{gsub(/ /, "", $n); print $n}' "$1"; }

{
  cat <<'DOC'
# Levels: every menu level with every vehicle

Written by `scripts/level-table.sh`; run it again after changing levels or vehicles. Each level is
played headless with every vehicle twice: with its recorded script,
content/inputs/<level file>-<vehicle>.input (`ragride --playtest --level N --vehicle V --input FILE`),
and with the sensible driver of `ragride --playtest` (the gas held, "Turn" when the vehicle lies on
its back or stands on its end, backing up when it is held up; see content/docs/playtest.md). The
scripts are the sensible driver's runs as it pressed the buttons, recorded by
`scripts/record-level-inputs.sh` (`--autodrive --record-input FILE`); tests/LevelScriptsTest.cpp
plays every one to the finish. A script's run can differ a little from the driver's (the driver also
taps away the first-run hint, which a script leaves out). Frames are at 60 a second, cut off at 3600;
the score is the run's as banked at the finish (or as it stood at the cut-off). Runs are
deterministic: the same build and content give the same table.

## The levels, in the menu's order

| card | level | name | price | idea |
|---|---|---|---|---|
| 1 | 0 | Meadow | free | figures one by one, crates behind each group, two kickers and bars |
| 2 | 1 | Quarry | 300 | a drop into the grinder, a long drop onto a lying figure, a pyramid at the bottom |
| 3 | 2 | Canyon | 600 | long jumps: three kickers one after another, figures and crates on every landing |
| 4 | 5 | Hills | 1200 | hill climbs: two long climbs, a figure hanging over the first crest |
| 5 | 6 | Crate alley | 1600 | stacks of crates down a long alley, then a drop into furniture with figures sitting on it |
| 6 | 7 | Blade pit | 2000 | a bowl of turning blades, oil and fire; a hidden figure steps out on the landing |
| 7 | 8 | Rope bridges | 2500 | three plank bridges over dips, a figure on each, a hanging weight |
| 8 | 9 | Press row | 3000 | four presses stamping over a slope, a hanging figure between them |
| 9 | 10 | Rush hour | 3600 | oncoming traffic: cars, a runaway truck and running figures up the road; a range of explosive targets |
| 10 | 11 | Gauntlet | 4200 | the final gauntlet: press, grinder, bridge with a truck coming, blades, fire, crates |

Every figure template is met somewhere (scripts/check_levels.py checks it): posed (stick1-5), sitting
(stick_noStatic, stick_sedan, rider on the furniture), lying (stick_fallen), stacked (pyramid), hanging
(stick_hang), running (stick_run), revealed (stick_reveal, stick_revealSpawn).

## Every level with every vehicle

| card | level | name | vehicle | script: finishes | score | frames | driver: finishes | score | frames |
|---|---|---|---|---|---|---|---|---|---|
DOC
  awk '$1 == "level"' "$tmp/lineup" | while read -r _ card index file title; do
    for v in $vehicles; do
      name=$(awk -v v="$v" '$1 == "vehicle" && $2 == v {print $3}' "$tmp/lineup")
      s="$tmp/script-$index-$v"; d="$tmp/driver-$index-$v"
      echo "| $card | $index | ${title//_/ } | $v $name | $(field "$s" 4) | $(field "$s" 12) | $(field "$s" 5) |" \
           "$(field "$d" 4) | $(field "$d" 12) | $(field "$d" 5) |"
    done
  done
} > "$out"
echo "$out"
