#!/usr/bin/env bash
# The web build's end-to-end test: installs chromium and node (Debian packages)
# when missing, playwright-core from tests/web/package-lock.json (npm ci; it
# drives the system's chromium and downloads no browser), builds the site with
# scripts/build-web.sh, and runs the CTest tests labelled "web" in build/.
# Here a missing piece fails the run instead of skipping the test.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x scripts/build-web.sh ]; then
  echo "run-web-tests: this tree has no scripts/build-web.sh; the web test is not run"
  exit 0
fi

packages=(chromium)
# npm comes with Debian's nodejs; a machine with another nodejs has both already.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  SUDO=()
  [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
scripts/build-web.sh

# The native build has quenby-server (scripts/run-tests.sh made it; made here when run alone).
if [ ! -x build/quenby-server ]; then
  scripts/setup.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)" --target quenby-server
fi
# build-web.sh may have made build/ without tests: the web test is registered with them.
cmake -S . -B build -DQUENBY_BUILD_TESTS=ON >/dev/null
cd build
QUENBY_WEB_REQUIRED=1 ctest -L web --no-tests=error --output-on-failure
