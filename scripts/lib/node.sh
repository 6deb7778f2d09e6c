# Shared by the scripts that run npm or Vite: which Node.js fits, and the
# project-local Node that scripts/install-deps fetches on machines whose own
# is too old (plain Debian 12 ships 18.20). Source it; it changes nothing but
# PATH.

VANTELO_TOOLS_DIR=${VANTELO_TOOLS_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/.tools}

# Vite 8 needs ^20.19 || >=22.12: the minor version matters, not only the major.
node_version_fits() {
  local major minor
  IFS=. read -r major minor _ <<<"${1#v}"
  [[ $major =~ ^[0-9]+$ && $minor =~ ^[0-9]+$ ]] || return 1
  ((major == 20 && minor >= 19)) || ((major == 22 && minor >= 12)) || ((major > 22))
}

# The version of the `node` on PATH ("v20.19.0"), or nothing.
node_version() { node --version 2>/dev/null || true; }

# The fetched Node goes first, so npm, Vite and the tests all run on it.
if [[ -x $VANTELO_TOOLS_DIR/node/bin/node && :$PATH: != *":$VANTELO_TOOLS_DIR/node/bin:"* ]]; then
  export PATH="$VANTELO_TOOLS_DIR/node/bin:$PATH"
fi
