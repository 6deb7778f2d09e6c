#!/usr/bin/env bash
# The long versions of the crash tests and the fuzz targets, with one summary table:
#   scripts/stress.sh [build dir] [fuzz build dir]
# STRESS_ROUNDS (default 1000) SIGKILL rounds per crash test, STRESS_FUZZ_SECONDS
# (default 120) per fuzz target, STRESS_SEED (default: the time) for both crash tests;
# STRESS_NO_BUILD=1 uses the two build trees as they are. The sync soak test runs
# STRESS_ROUNDS rounds of its operation mix between two Syncthing instances (its
# columns: rounds, pages created, blocks acknowledged, conflict copies listed).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
fuzz_build=${2:-build-asan}
rounds=${STRESS_ROUNDS:-1000}
fuzz_seconds=${STRESS_FUZZ_SECONDS:-120}
seed=${STRESS_SEED:-$(date +%s)}
logs=$(mktemp -d /tmp/vantelo-stress-XXXXXX)

fuzz_sources=(core/fuzz/fuzz_*.cpp host/fuzz/fuzz_*.cpp)
fuzz_targets=$(basename -s .cpp "${fuzz_sources[@]}")

# Only what the runs below use: the executable and the core tests, and in the
# sanitizer tree the fuzz targets alone.
if [[ -z ${STRESS_NO_BUILD:-} ]]; then
  set -e
  BUILD_TARGETS="vantelo vantelo_core_tests" scripts/build.sh "$build"
  BUILD_TARGETS=$fuzz_targets CC=clang CXX=clang++ scripts/build.sh "$fuzz_build" \
    -DVANTELO_SANITIZE=ON -DVANTELO_BUILD_UI=OFF -DVANTELO_BUILD_FUZZ=ON \
    -DVANTELO_UI_DIST="$PWD/$build/ui-dist"
  set +e
fi

rows=()
failed=0
# number <regex with one group> <file>: the first match, or 0. Logs are read as
# text (-a) even when a fuzz input echoed in a log line makes them look binary.
number() { grep -aoP "$1" "$2" | head -n 1 | grep -oP '\d+' || echo 0; }
# Problem lines are indented on stderr; a crash of the harness itself counts as one.
problems() { local n; n=$(grep -ac '^  ' "$1"); [[ $2 -ne 0 && $n -eq 0 ]] && n=1; echo "$n"; }

run_crash() {
  local name=$1 script=$2 log=$logs/$1
  echo "== $name: $rounds rounds (seed $seed)"
  python3 "core/tests/crash/$script" "$build/host/vantelo" --rounds "$rounds" --seed "$seed" \
    >"$log.out" 2>"$log.err"
  local status=$?
  cat "$log.out"; head -n 20 "$log.err"
  [[ $status -ne 0 ]] && failed=1
  rows+=("$(printf '%-32s %8s %10s %10s %9s %9s %14s %6s' "$name" "$(number '\d+ (rounds|SIGKILLs)' "$log.out")" \
    "$(number '\d+ (saves|operations) sent' "$log.out")" "$(number '\d+ acknowledged' "$log.out")" \
    "$(number '\d+ files checked' "$log.out")" "$(problems "$log.err" $status)" - -)")
}

run_sync_soak() {
  local log=$logs/sync-soak
  echo "== sync soak: $rounds rounds (seed $seed)"
  python3 core/tests/sync/sync_soak_test.py "$build/host/vantelo" --rounds "$rounds" --seed "$seed" \
    >"$log.out" 2>"$log.err"
  local status=$?
  cat "$log.out"; head -n 20 "$log.err"
  [[ $status -ne 0 ]] && failed=1
  rows+=("$(printf '%-32s %8s %10s %10s %9s %9s %14s %6s' "sync soak (two Syncthings)" \
    "$(number '\d+ rounds' "$log.out")" "$(number '\d+ pages created' "$log.out")" \
    "$(number '\d+ blocks acknowledged' "$log.out")" "$(number '\d+ conflict copies' "$log.out")" \
    "$(problems "$log.err" $status)" - -)")
}

# run_fuzz <folder of the target's source> <target>
run_fuzz() {
  local folder=$1 target=$2 log=$logs/$2
  local dictionary=()
  [[ -f $folder/$target.dict ]] && dictionary=(-dict="$folder/$target.dict")
  echo "== $target: $fuzz_seconds s"
  mkdir -p "$fuzz_build/$folder/found-$target"
  "$fuzz_build/$folder/$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "${dictionary[@]}" "$fuzz_build/$folder/found-$target" \
    "$folder/corpus/$target" >"$log.err" 2>&1
  local status=$?
  tail -n 3 "$log.err"
  [[ $status -ne 0 ]] && failed=1
  local found=0
  [[ $status -ne 0 ]] && found=1
  rows+=("$(printf '%-32s %8s %10s %10s %9s %9s %14s %6s' "$target" - - - - "$found" \
    "$(number 'stat::number_of_executed_units: *\d+' "$log.err")" \
    "$(grep -aoP 'cov: \d+' "$log.err" | tail -n 1 | grep -oP '\d+' || echo 0)")")
}

run_crash "crash test (page saves)" crash_test.py
run_crash "crash test (operation mix)" operation_mix_test.py
run_power_cuts() {
  local trials=$((rounds * 2)) log=$logs/power-cuts
  echo "== power cuts: $trials trials (seed $seed)"
  VANTELO_POWER_CUT_TRIALS=$trials VANTELO_POWER_CUT_SEED=$seed \
    "$build/core/tests/vantelo_core_tests" --gtest_filter='PowerCutTest.*' >"$log.out" 2>&1
  local status=$?
  tail -n 3 "$log.out"
  [[ $status -ne 0 ]] && failed=1
  rows+=("$(printf '%-32s %8s %10s %10s %9s %9s %14s %6s' "power cuts (operation mix)" "$trials" - - - \
    "$(grep -ac 'Failure$' "$log.out")" - -)")
}

run_power_cuts
run_sync_soak
for source in "${fuzz_sources[@]}"; do
  run_fuzz "$(dirname "$source")" "$(basename "$source" .cpp)"
done

echo
printf '%-32s %8s %10s %10s %9s %9s %14s %6s\n' run rounds sent acked files problems "fuzz execs" cov
printf '%s\n' "${rows[@]}"
echo "logs: $logs"
exit $failed
