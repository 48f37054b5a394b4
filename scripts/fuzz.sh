#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ for a set time each, seeded from the shipped content.
#   scripts/fuzz.sh [--build-dir DIR] [--seconds N] [TARGET...]   (targets: scene_file template input_script)
# Builds DIR (default build-fuzz) with clang when it holds no fuzz build yet. Exit status: 0 when no
# target found a crash or a hang, 1 when one did (inputs under DIR/fuzz-artifacts/TARGET/), 77 when
# clang is not installed (the tests count that as skipped).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=600
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    -h|--help) sed -n 2,6p "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(scene_file template input_script)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed; skipping" >&2
  exit 77
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAGRIDE_FUZZ=ON \
    -DRAGRIDE_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
fi
cmake --build "$build" -j4 --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

# Seeds: what the shipped game reads through each target's path.
seed() {
  case "$1" in
    scene_file) ls "$root"/content/scenes/*.json "$root"/tests/fixtures/*.json 2>/dev/null ;;
    template) find "$root/content/templates" -name '*.json' ;;
    input_script) ls "$root"/content/demo/*.input "$root"/tests/fixtures/*.input 2>/dev/null ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t" artifacts="$build/fuzz-artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  seed "$t" | while read -r f; do cp -n "$f" "$corpus/" 2>/dev/null || true; done
  log="$build/fuzz-$t.log"
  # -timeout: one input running longer than this is a hang; -rss_limit_mb: runaway memory.
  # Ctrl-C (or SIGINT) ends a run early with its statistics; only a finding counts as a failure.
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=262144 -print_final_stats=1 -artifact_prefix="$artifacts" >"$log" 2>&1 || true
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  found=$(ls "$artifacts" | wc -l)
  if [ "$found" -gt 0 ] || grep -q '^SUMMARY: \|ERROR: libFuzzer' "$log"; then
    result=FOUND; status=1
  else
    result=ok
  fi
  echo "$t: $result, $execs executions in ${seconds} s, $found crash/hang inputs (log $log)"
done
exit $status
