#!/usr/bin/env bash
# Builds and starts the game: a window when a display is there, otherwise a headless
# self-playing run that writes screenshots and captured pictures to out/autoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/src/app/colorgame "$@"
else
  echo "No display: playing 3 levels headless into out/autoplay"
  exec ./build/src/app/colorgame --headless --autoplay 3 --out out/autoplay \
    --data-dir out/autoplay-data "$@"
fi
