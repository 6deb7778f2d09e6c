#!/usr/bin/env bash
# Figures of changes from outside and page history, each where the user
# waits: through the bridge (savePage p95 at 10,000 pages with history on;
# 10,000 page files removed outside, then restored from history) and in the
# real window (a page file rewritten outside until its new text is on screen,
# VANTELO_OUTSIDE_ROUNDS writes, 20 by default). Goals: save p95 <= 5 ms,
# restore <= 10 s, on screen p95 <= 1 s. The machine's load is printed first:
# figures on a busy machine run long. Usage: bench/outside/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
echo "[outside] load: $(uptime | sed 's/.*load average/load average/')"
python3 bench/outside/bridge_figures.py "$build" 10000 | sed 's/^/[outside] /'
VANTELO_BIN="$PWD/$build/host/vantelo" VANTELO_OUTSIDE_ROUNDS="${VANTELO_OUTSIDE_ROUNDS:-20}" \
  scripts/xvfb-run.sh bash -c "cd e2e && npx vitest run tests/outsideChanges.test.ts -t 'clean tab'" 2>&1 |
  grep '\[outside-latency\]'
