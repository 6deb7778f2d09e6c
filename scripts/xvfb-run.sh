#!/usr/bin/env bash
# Runs a command on a private virtual X display with a window manager and a
# compositor, so frameless transparent windows, maximize and drag behave.
set -euo pipefail
export GSETTINGS_BACKEND=memory
if [[ -n "${DISPLAY:-}" && "${VANTELO_FORCE_XVFB:-0}" != "1" ]]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  openbox >/dev/null 2>&1 &
  xcompmgr >/dev/null 2>&1 &
  sleep 0.3
  "$@"
' _ "$@"
