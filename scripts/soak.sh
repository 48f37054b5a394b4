#!/usr/bin/env bash
# Plays every menu level for a long stretch of game time (ragride --soak: the sensible driver, "Play
# again" at each finish) under the sanitizer build, watches each process and prints a Markdown table:
# resident memory after the warm-up and at the end, the scene's objects and components, the runs, and
# any sanitizer report.
#   scripts/soak.sh [--binary build-asan/ragride] [--seconds 3600] [--jobs 3] [--every 20]
#                   [--warmup 300] [--levels "0 1 2"] [--out DIR]
# --seconds is game time per level; --every the wall seconds between samples; --warmup the game
# seconds before the baseline sample. Levels default to the menu's (content/docs/levels.md), each with
# vehicle (card - 1) mod 6. Exit status 1 when a row fails: memory grown more than 5 % over the
# baseline, a sanitizer report, or a run that ended early.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary="$root/build-asan/ragride"
seconds=3600 jobs=3 every=20 warmup=300 levels="" out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --every) every=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--binary FILE] [--seconds S] [--jobs N] [--every S] [--warmup S] [--levels LIST] [--out DIR]" >&2
       exit 2 ;;
  esac
done
[ "$jobs" -gt 3 ] && jobs=3
if [ -z "$levels" ]; then
  # The menu's cards, in order: "| card | level | name | price | idea |" rows.
  levels=$(awk -F'|' '/^## The levels/{on=1} /^## Every level/{on=0} on && $2 ~ /^ [0-9]+ $/ {print $3+0}' \
    "$root/content/docs/levels.md" | tr '\n' ' ')
fi
[ -n "$out" ] || out=$(mktemp -d /tmp/ragride-soak.XXXXXX)
mkdir -p "$out"
# A smaller quarantine than ASan's 256 MB fills sooner, so the warm-up covers it; leaks are reported
# at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=64:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Runs one level and samples it: "wall_s rss_kb game_s runs finished objects components" a line.
soak_one() {
  local level=$1 vehicle=$2 dir="$out/level-$1"
  mkdir -p "$dir/save"
  : >"$dir/samples"
  local start=$SECONDS
  "$binary" --soak "$seconds" --level "$level" --vehicle "$vehicle" --save-dir "$dir/save" \
    >"$dir/stdout" 2>"$dir/stderr" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    local rss last
    rss=$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status" 2>/dev/null || true)
    last=$(grep '^soak: ' "$dir/stderr" | tail -1 || true)
    if [ -n "$rss" ] && [ -n "$last" ]; then
      # soak: second S, runs R, finished F, objects O, components C
      echo "$((SECONDS - start)) $rss $(echo "$last" | tr -d ',' | awk '{print $3, $5, $7, $9, $11}')" >>"$dir/samples"
    fi
    sleep "$every"
  done
  wait "$pid" && echo 0 >"$dir/status" || echo $? >"$dir/status"
  echo "$((SECONDS - start))" >"$dir/wall"
}

card=0
for level in $levels; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  soak_one "$level" $((card % 6)) &
  card=$((card + 1))
done
wait

echo "Soak: $seconds s of game time per level, $(basename "$binary"), samples every $every s, baseline after $warmup s (logs in $out)"
echo
echo "| level | vehicle | game s | wall s | runs | finished | RSS at baseline MB | RSS max after MB | RSS end MB | growth | objects min-max | components min-max | sanitizer | exit | verdict |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
bad=0 card=0
for level in $levels; do
  dir="$out/level-$level"
  reports=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/stderr" || true)
  status=$(cat "$dir/status")
  row=$(awk -v warmup="$warmup" '
    { game = $3; if (!base && game >= warmup) base = $2
      if (base) { if ($2 > max) max = $2; if (omin == "" || $6 < omin) omin = $6; if ($6 > omax) omax = $6
                  if (cmin == "" || $7 < cmin) cmin = $7; if ($7 > cmax) cmax = $7 }
      last = $2; runs = $4; fin = $5 }
    END { if (!base) { printf "%s|%s|%s|-|-|%.1f|-|-|-|no baseline", game, runs, fin, last / 1024; exit }
          printf "%s|%s|%s|%.1f|%.1f|%.1f|%+.1f %%|%s-%s|%s-%s|%s", game, runs, fin, base / 1024, max / 1024,
                 last / 1024, (max - base) * 100 / base, omin, omax, cmin, cmax, ((max - base) * 100 / base <= 5) ? "ok" : "grows" }
  ' "$dir/samples")
  IFS='|' read -r game runs fin base max last growth objects components memory <<<"$row"
  # The last soak line is written at the final game minute; the run itself went to --seconds.
  verdict=ok
  if [ "$memory" != ok ] || [ "$reports" != 0 ] || [ "$status" != 0 ]; then verdict=FAIL; bad=1; fi
  echo "| $level | $((card % 6)) | $game | $(cat "$dir/wall") | $runs | $fin | $base | $max | $last | $growth | $objects | $components | $reports | $status | $verdict |"
  card=$((card + 1))
done
exit $bad
