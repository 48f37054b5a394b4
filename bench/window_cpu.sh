#!/usr/bin/env bash
# CPU time per displayed frame of the window under Xvfb (Mesa's llvmpipe draws on the CPU), and the
# frame rate: runs of 900 and of 60 frames with the gas held from frame 30, interleaved, each under
# /usr/bin/time around xvfb-run (Xvfb and llvmpipe's threads counted); the 60-frame run takes the
# start-up out. The frame rate is the long run's: frames over wall time without the start-up, and
# the lowest of the window's once-a-second readings (RAGRIDE_LOG_FPS) after the first second.
# Prints one line per pair and the medians; bench/README.md keeps the table.
#   ./bench/window_cpu.sh [build/ragride] [level] [pairs]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-./build/ragride}"
level="${2:-0}"
pairs="${3:-3}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
echo "30 press Jump" > "$tmp/gas.input"

run() { # frames -> "user+system wall lowest-fps"
    mkdir -p "$tmp/save"
    RAGRIDE_LOG_FPS=1 /usr/bin/time -f "%U %S %e" -o "$tmp/time" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$game" --scene 2 --level "$level" --input "$tmp/gas.input" --frames "$1" --save-dir "$tmp/save" \
        >/dev/null 2>"$tmp/log" || true
    lowest="$({ grep -o 'window: [0-9]* fps' "$tmp/log" || true; } | awk 'NR > 1 && (m == "" || $2 < m) { m = $2 } END { print m + 0 }')"
    awk -v low="$lowest" '{ printf "%.3f %.3f %s\n", $1 + $2, $3, low }' "$tmp/time"
}

: > "$tmp/results"
for ((i = 0; i < pairs; ++i)); do
    read -r cpuLong wallLong lowest < <(run 900)
    read -r cpuShort wallShort _ < <(run 60)
    awk -v cl="$cpuLong" -v cs="$cpuShort" -v wl="$wallLong" -v ws="$wallShort" -v low="$lowest" 'BEGIN {
        ms = (cl - cs) / 840 * 1000; fps = 840 / (wl - ws);
        printf "%.2f ms  %.1f fps  lowest %d fps\n", ms, fps, low }' | tee -a "$tmp/results"
done
sort -n -k1 "$tmp/results" | awk '{ ms[NR] = $1 } END { printf "median CPU ms per frame: %.2f\n", ms[int((NR + 1) / 2)] }'
sort -n -k3 "$tmp/results" | awk '{ f[NR] = $3 } END { printf "median fps: %.1f\n", f[int((NR + 1) / 2)] }'
