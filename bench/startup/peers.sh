#!/usr/bin/env bash
# Start-up and memory of Vantelo beside two peer note applications, CherryTree
# and Zim, measured the same way by ../shared/peerbench (its own Xvfb, a fresh
# HOME per launch, time to window, time to settled = process tree quiet, PSS
# of the whole tree; medians of 5 launches, launches interleaved):
#   1. the vault picker (`vantelo`), peers with 100 notes;
#   2. `vantelo PATH` on a generated 5,000-page vault, peers with 5,000 notes.
# Installs the peers with apt (this script only). Prints one table.
#
#   bench/startup/peers.sh [build-dir]     (REPS=5, PEERBENCH=../shared/peerbench)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
reps=${REPS:-5}
peerbench=${PEERBENCH:-$(cd .. && pwd)/shared/peerbench}
exe=$PWD/$build_dir/host/vantelo
make_vault=$PWD/$build_dir/bench/startup/vantelo_make_vault
[[ -x $peerbench/peerbench.sh ]] || { echo "peerbench not found at $peerbench (set PEERBENCH)" >&2; exit 1; }
[[ -x $exe && -x $make_vault ]] || scripts/build.sh "$build_dir" -DVANTELO_BUILD_BENCH=ON

missing=()
for pkg in cherrytree zim python3-xlib x11-utils imagemagick xvfb dbus; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "[peers] installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
vault=$scratch/vault-5000
"$make_vault" "$vault" 5000 >/dev/null
version=$("$exe" --version)

common=(--reps "$reps" --window-name '^Vantelo$' --version "${version#Vantelo }" --shots '')
"$peerbench/peerbench.sh" "${common[@]}" --out "$scratch/picker" --n 100 \
  --cmd "$exe" --label vantelo-picker cherrytree zim >/dev/null
"$peerbench/peerbench.sh" "${common[@]}" --out "$scratch/path" --n 5000 \
  --cmd "$exe \$PB_HOME/vault" --data "$vault" --prep 'cp -r "$PB_DATA" "$PB_HOME/vault"' \
  --label vantelo-path cherrytree zim >/dev/null

cat "$scratch/picker/results.jsonl" "$scratch/path/results.jsonl" >"$scratch/all.jsonl"
echo "start-up side by side (medians of $reps launches; N = notes or pages):"
/usr/bin/python3 "$peerbench/summarise.py" "$scratch/all.jsonl"
