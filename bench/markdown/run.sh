#!/usr/bin/env bash
# Markdown export of a generated vault and import of the exported folder into
# an empty vault, in the real window, each timed from the menu click to the
# closing report. Usage: bench/markdown/run.sh [build-dir] [page count]
# (10,000 by default). Goals: export within 30 s, import within 60 s with
# every link between the notes resolved. The machine's load is printed
# first: figures on a busy machine run long.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
pages=${2:-10000}
echo "[markdown-scale] $pages pages; load: $(uptime | sed 's/.*load average/load average/')"
VANTELO_BIN="$PWD/$build/host/vantelo" VANTELO_MARKDOWN_PAGES="$pages" scripts/xvfb-run.sh \
  bash -c "cd e2e && npx vitest run tests/markdownScale.test.ts" 2>&1 |
  grep '\[markdown-scale\]'
