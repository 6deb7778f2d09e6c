#!/usr/bin/env bash
# Start-up and memory of Vantelo beside the bare WebKitGTK window (the floor of
# any WebKitGTK application) and two peer note applications, CherryTree and
# Zim, measured the same way by ../shared/peerbench (one Xvfb, a fresh HOME per
# launch, time to window, time to settled = process tree quiet, CPU to settle,
# PSS of the whole tree; medians of REPS launches):
#   1. the vault picker (`vantelo`) and the bare window, peers with 100 notes;
#   2. `vantelo PATH` on a generated 5,000-page vault, peers with 5,000 notes.
# The bare window draws as the application does: no accelerated compositing,
# the document-viewer cache model. Launches are interleaved (launch i of every
# row, then launch i+1), so a busy machine slows all rows alike; compare rows
# of one run. With VANTELO_BASELINE=<executable>, that build runs beside this
# one (a before/after comparison). Packages: `VANTELO_BENCH=1
# scripts/install-deps`, which this script runs when one is missing.
#
#   bench/startup/peers.sh [build-dir]     (REPS=5, PEERBENCH=<folder of the main checkout>/../shared/peerbench)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
reps=${REPS:-5}
# Beside the main checkout, also when this one is a linked worktree.
peerbench=${PEERBENCH:-$(dirname "$(git rev-parse --path-format=absolute --git-common-dir)")/../shared/peerbench}
exe=$PWD/$build_dir/host/vantelo
baseline=${VANTELO_BASELINE:-}
make_vault=$PWD/$build_dir/bench/startup/vantelo_make_vault
[[ -x $peerbench/peerbench.sh ]] || { echo "peerbench not found at $peerbench (set PEERBENCH)" >&2; exit 1; }
[[ -x $exe && -x $make_vault ]] || scripts/build.sh "$build_dir" -DVANTELO_BUILD_BENCH=ON

for pkg in cherrytree zim python3-xlib python3-gi gir1.2-webkit2-4.1 x11-utils imagemagick xvfb dbus; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    VANTELO_BENCH=1 scripts/install-deps
    break
  fi
done

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
# One display for every launch; -noreset keeps the primed GL answer.
Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp -noreset 9>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
display=":$(tr -dc 0-9 <"$scratch/display")"

vault=$scratch/vault-5000
"$make_vault" "$vault" 5000 >/dev/null
version=$("$exe" --version)

# One launch of one row: peerbench with a single timed launch, after one
# unmeasured launch the first time (it warms the page cache).
launch() {
  local rep=$1 n=$2 warmup=0
  shift 2
  ((rep == 1)) && warmup=1
  # On a display it did not start, peerbench ends with a failed status even
  # after a good run: its results file says how the launch went.
  "$peerbench/peerbench.sh" --display "$display" --reps 1 --warmup "$warmup" --n "$n" \
    --shots '' --out "$scratch/run" "$@" >/dev/null 2>>"$scratch/peerbench.log" || true
  if [[ ! -s $scratch/run/results.jsonl ]]; then
    tail -5 "$scratch/peerbench.log" >&2
    exit 1
  fi
  cat "$scratch/run/results.jsonl" >>"$scratch/all.jsonl"
  rm -rf "$scratch/run"
}
vantelo() {  # rep n label executable [args]
  local rep=$1 n=$2 label=$3 bin=$4
  shift 4
  launch "$rep" "$n" --window-name '^Vantelo$' --version "${version#Vantelo }" \
    --label "$label" --cmd "$bin $*" "${vault_args[@]}"
}
bare() {
  launch "$1" "$2" --window-name '^PeerbenchWebProbe$' --label webkitgtk-bare --gen md \
    --env PROBE_HW=never --env PROBE_CACHE=docviewer \
    --cmd "/usr/bin/python3 $peerbench/webview_probe.py \$PB_DATA"
}

for ((rep = 1; rep <= reps; rep++)); do
  vault_args=()
  bare "$rep" 100
  vantelo "$rep" 100 vantelo-picker "$exe"
  [[ -n $baseline ]] && vantelo "$rep" 100 baseline-picker "$baseline"
  launch "$rep" 100 cherrytree
  launch "$rep" 100 zim
done
# $PB_HOME and $PB_DATA stay unexpanded here: peerbench sets them per launch.
# shellcheck disable=SC2016
for ((rep = 1; rep <= reps; rep++)); do
  vault_args=(--data "$vault" --prep 'cp -r "$PB_DATA" "$PB_HOME/vault"')
  vantelo "$rep" 5000 vantelo-path "$exe" '$PB_HOME/vault'
  [[ -n $baseline ]] && vantelo "$rep" 5000 baseline-path "$baseline" '$PB_HOME/vault'
  vault_args=()
  launch "$rep" 5000 cherrytree
  launch "$rep" 5000 zim
done

echo "start-up side by side (medians of $reps launches; N = notes or pages; load $(cut -d' ' -f1-3 /proc/loadavg)):"
/usr/bin/python3 "$peerbench/summarise.py" "$scratch/all.jsonl"
