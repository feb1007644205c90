#!/usr/bin/env bash
# Prepares a Debian 12 machine for the browser build (scripts/build-web.sh):
# Emscripten and the tools the build uses, a deb-src entry so that the
# libraries' Debian sources can be fetched with `apt-get source`, and the
# `acorn` parser Emscripten's JavaScript tools need. Runs apt-get as root, or
# through sudo when not root. Safe to run again: it only does what is missing.
#
# Prints the NODE_PATH to use; scripts/build-web.sh sources scripts/web/env.sh,
# which sets it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/web/env.sh"

packages=(
  emscripten
  dpkg-dev xz-utils patch
  libharfbuzz-bin pngquant python3-pil brotli
)
# npm comes with Debian's nodejs; a machine with another nodejs has it already.
command -v npm >/dev/null || packages+=(npm)

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# Debian's source packages of the libraries (apt-get source needs a deb-src line).
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding the Debian source package index (/etc/apt/sources.list.d/quenby-src.sources)" >&2
  "${SUDO[@]}" tee /etc/apt/sources.list.d/quenby-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  updated=no
else
  updated=yes
fi
if ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Package:'; then
  updated=no
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ "$updated" = no ]; then
  "${SUDO[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# acorn for Emscripten's JavaScript optimiser, in a folder of the build tree.
if [ ! -f "$QUENBY_WEB_NODE/node_modules/acorn/package.json" ]; then
  echo "Installing acorn@8 into $QUENBY_WEB_NODE" >&2
  mkdir -p "$QUENBY_WEB_NODE"
  npm install --no-audit --no-fund --prefix "$QUENBY_WEB_NODE" acorn@8 >&2
fi
echo "NODE_PATH=$NODE_PATH"
