#!/usr/bin/env bash
# Runs every benchmark and prints its figures. One line per benchmark below.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/node.sh
scripts/xvfb-run.sh node bench/ui/runtime-styles.mjs
scripts/build.sh build -DVANTELO_BUILD_BENCH=ON && build/bench/engine/vantelo_engine_bench
build/bench/history/vantelo_history_bench
scripts/build.sh build && bench/outside/run.sh build
(cd bench/ui && npm run build && npm run chromium) && scripts/build.sh build && (cd bench/ui && ../../scripts/xvfb-run.sh npm run webkit)
scripts/xvfb-run.sh bench/startup/run.sh build
bench/startup/peers.sh build
