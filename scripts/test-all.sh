#!/usr/bin/env bash
# Runs every test layer: formatting and lint, the C++ tests in a normal and a
# sanitizer build, the interface tests, and the end-to-end suite under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/node.sh
export GSETTINGS_BACKEND=memory

step() { printf '\n==== %s ====\n' "$*"; }

step "format and lint"
git ls-files '*.cpp' '*.hpp' '*.h' | xargs --no-run-if-empty clang-format --dry-run --Werror
(cd ui && npx tsc -b && npx eslint . && npx prettier --check . ../e2e ../bench/ui >/dev/null)

step "scripts"
scripts/tests/ensure-node-test.sh

step "build"
scripts/build.sh build -DVANTELO_WERROR=ON

step "C++ tests"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

step "install: desktop entry, metainfo and icons"
scripts/tests/install-test.sh build

step "C++ tests with AddressSanitizer and UndefinedBehaviorSanitizer"
CC=clang CXX=clang++ scripts/build.sh build-asan -DVANTELO_SANITIZE=ON -DVANTELO_WERROR=ON -DVANTELO_BUILD_UI=OFF \
  -DVANTELO_BUILD_FUZZ=ON -DVANTELO_UI_DIST="$PWD/build/ui-dist"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)"

step "interface tests"
(cd ui && npx vitest run)

if [[ -f e2e/package.json ]]; then
  step "end-to-end tests"
  scripts/xvfb-run.sh bash -c "cd e2e && npm test"
fi
