#!/usr/bin/env bash
# Installs a build tree into a scratch DESTDIR the way `make install` does and
# checks what a desktop system would see: the executable runs, the launcher
# entry and the metainfo pass their validators, the icons are where the
# hicolor theme looks for them.
#
#   scripts/tests/install-test.sh <build-dir>
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:?build directory}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build_dir" --prefix /usr --strip >/dev/null

share=$stage/usr/share
id=com.brask.vantelo
for file in "$share/applications/$id.desktop" "$share/metainfo/$id.metainfo.xml" \
  "$share/icons/hicolor/scalable/apps/$id.svg" "$share/icons/hicolor/256x256/apps/$id.png"; do
  [[ -f $file ]] || { echo "not installed: ${file#"$stage"}" >&2; exit 1; }
done
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >/dev/null
file "$share/icons/hicolor/256x256/apps/$id.png" | grep -q "PNG image data, 256 x 256" ||
  { echo "the hicolor 256x256 icon is not a 256 x 256 PNG" >&2; exit 1; }
version=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$stage/usr/bin/vantelo" --version)
grep -q "<release version=\"${version#Vantelo }\"" "$share/metainfo/$id.metainfo.xml" ||
  { echo "the metainfo's release is not the executable's version ($version)" >&2; exit 1; }
echo "installed and valid: executable ($version), desktop entry, metainfo, icons"
