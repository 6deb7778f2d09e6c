#!/usr/bin/env bash
# Start-up and idle memory of the real application: process start -> first
# script in the page -> interface mounted, window mapped -> first frame with
# the interface's content drawn, then idle RSS and PSS summed over
# the whole process tree (host, web and network processes). Five runs, the
# median of each figure. Needs a display: run it through scripts/xvfb-run.sh.
#
#   bench/startup/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
exe=$build_dir/host/vantelo
runs=5
idle_seconds=3

[[ -x $exe ]] || scripts/build.sh "$build_dir"

# Every process whose parent chain leads to $1, $1 included.
process_tree() {
  local pids=("$1") frontier=("$1") next child
  while ((${#frontier[@]})); do
    next=()
    for child in $(ps -o pid= --ppid "$(IFS=,; echo "${frontier[*]}")" 2>/dev/null); do
      next+=("$child")
    done
    pids+=("${next[@]}")
    frontier=("${next[@]}")
  done
  echo "${pids[@]}"
}

# "<rss-kB> <pss-kB>" summed over the given processes.
memory_of() {
  local pid rss=0 pss=0 r p
  for pid in "$@"; do
    read -r r p < <(awk '/^Rss:/ {r=$2} /^Pss:/ {p=$2} END {print r+0, p+0}' \
      "/proc/$pid/smaps_rollup" 2>/dev/null || echo "0 0")
    rss=$((rss + r))
    pss=$((pss + p))
  done
  echo "$rss $pss"
}

mark_time() { awk -v mark="$1" '$1 == "[startup]" && $2 == mark {print $3; exit}' "$2"; }

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

first_script=() mounted=() drawn=() rss=() pss=()
for ((run = 1; run <= runs; run++)); do
  scratch=$(mktemp -d)
  start=$(date +%s%3N)
  HOME=$scratch XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache VANTELO_TRACE_STARTUP=1 "$exe" 2>"$scratch/stderr" &
  pid=$!
  for ((wait = 0; wait < 300; wait++)); do
    grep -q '^\[startup\] first-frame' "$scratch/stderr" && break
    sleep 0.1
  done
  if ! grep -q '^\[startup\] first-frame' "$scratch/stderr"; then
    echo "run $run: the interface did not draw within 30 s" >&2
    cat "$scratch/stderr" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  sleep "$idle_seconds"
  read -r run_rss run_pss < <(memory_of $(process_tree "$pid"))
  first_script+=($(($(mark_time first-script "$scratch/stderr") - start)))
  mounted+=($(($(mark_time mounted "$scratch/stderr") - start)))
  drawn+=($(($(mark_time first-frame "$scratch/stderr") - $(mark_time window-mapped "$scratch/stderr"))))
  rss+=("$run_rss")
  pss+=("$run_pss")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$scratch"
  echo "run $run: first script ${first_script[-1]} ms, mounted ${mounted[-1]} ms," \
    "map -> first frame ${drawn[-1]} ms," \
    "RSS $((run_rss / 1024)) MB, PSS $((run_pss / 1024)) MB"
done

echo "start-up and idle memory, median of $runs runs:"
echo "  process start -> first page script: $(printf '%s\n' "${first_script[@]}" | median) ms"
echo "  process start -> interface mounted: $(printf '%s\n' "${mounted[@]}" | median) ms"
echo "  window mapped -> first frame drawn: $(printf '%s\n' "${drawn[@]}" | median) ms"
echo "  idle RSS (host + web + network):    $(($(printf '%s\n' "${rss[@]}" | median) / 1024)) MB"
echo "  idle PSS (host + web + network):    $(($(printf '%s\n' "${pss[@]}" | median) / 1024)) MB"
