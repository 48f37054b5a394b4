#!/usr/bin/env bash
# Starts the game: a window when a display is there, otherwise the headless demo run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/ragride "$@"
fi
exec ./build/ragride --headless --demo "$@"
