#!/usr/bin/env bash
# Starts the application from a build tree, or explains how to without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat <<MSG
No display found. Vantelo opens a desktop window; to start it without a
screen, run it under a virtual X server:

  xvfb-run -a -s "-screen 0 1600x1000x24" $dir/host/vantelo

MSG
  exit 0
fi
exec "$dir/host/vantelo"
