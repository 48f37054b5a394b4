#!/usr/bin/env bash
# Writes the synthesised clips as WAV files into DIR (default build/clips) for listening.
# Needs the engine library built: cmake --preset default && cmake --build --preset default
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/clips}"
mkdir -p "$out"
g++ -std=c++20 -O2 -I"$root" "$root/scripts/write_clips.cpp" "$root/build/libragride_engine.a" -lopenal \
    -o "$root/build/write_clips"
"$root/build/write_clips" "$out"
