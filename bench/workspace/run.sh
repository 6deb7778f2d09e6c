#!/usr/bin/env bash
# From the interface mounted to the file tree drawn, in the real window
# opened with `vantelo PATH`, on generated vaults of 10,000 and 100,000 pages.
# Usage: bench/workspace/run.sh [build-dir] [page counts...]
# Prints one "[workspace-scale]" record per vault with its breakdown: per
# bridge command the engine, serialisation, hand-over, the rest of the
# transfer and the page's parse (the host's side from its
# G_MESSAGES_DEBUG=vantelo-bridge lines), then store build and tree draw.
# The machine's load is printed first: figures on a busy machine run long.
# SCALE_DEBUG=1 adds every timing entry of the page and the host's reply lines.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
for pages in "${sizes[@]}"; do
  echo "[workspace-scale] $pages pages; load: $(uptime | sed 's/.*load average/load average/')"
  G_MESSAGES_DEBUG=vantelo-bridge VANTELO_BIN="$PWD/$build/host/vantelo" VANTELO_SCALE_PAGES="$pages" scripts/xvfb-run.sh \
    bash -c "cd e2e && npx vitest run tests/workspaceScale.test.ts" 2>&1 |
    sed -n '/\[workspace-scale\]/,/^}/p'
done
