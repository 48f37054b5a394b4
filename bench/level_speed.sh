#!/usr/bin/env bash
# Headless speed of every level of the match scene: 3600 frames (60 s of game time) with the gas
# held from the first frame, each level run alone, timed by the wall clock around the process (the
# start-up, loading the scene and its templates included). Prints a Markdown table; bench/README.md
# keeps the last one.
#   ./bench/level_speed.sh [build/ragride] [vehicle]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-./build/ragride}"
vehicle="${2:-1}"
frames=3600
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
echo "0 press Jump" > "$tmp/gas.input"
# Level indices and names from the match scene's level list, in index order.
levels="$(python3 - <<'PY'
import sys
sys.path.insert(0, "scripts")
from check_levels import load_json, component
def objects(o):
    yield o
    for c in o.get("children", []):
        yield from objects(c)
for o in objects(load_json("content/scenes/match.json")):
    lm = component(o, "LevelManager")
    if lm:
        for i, ref in enumerate(lm["levels"]):
            print(i, ref["template"].split("/")[-1])
PY
)"
echo "| level | template | wall s | real time × | ms a frame |"
echo "|---|---|---|---|---|"
while read -r index name; do
  rm -rf "$tmp/save"
  start=$(date +%s.%N)
  "$game" --headless --scene 2 --level "$index" --vehicle "$vehicle" --frames "$frames" --input "$tmp/gas.input" \
    --save-dir "$tmp/save" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" -v f="$frames" -v i="$index" -v n="$name" \
    'BEGIN { w = e - s; printf "| %d | %s | %.2f | %.0f | %.2f |\n", i, n, w, f / 60 / w, w * 1000 / f }'
done <<< "$levels"
