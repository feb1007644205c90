#!/usr/bin/env bash
# Builds the libraries of the browser build with emcc from Debian's source
# packages into build-web/deps/prefix/{include,lib}. One script per library
# (scripts/web/<name>.sh); each leaves a stamp naming its source version, so a
# second run only rebuilds what changed.
#   usage: build-deps.sh [NAME...]   (default: all, in dependency order)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"

libraries=(zlib libpng freetype harfbuzz pugixml libzip openssl nlohmann-json)
[ $# -gt 0 ] && libraries=("$@")
for lib in "${libraries[@]}"; do
  if [ -f "$here/$lib.sh" ]; then
    "$here/$lib.sh"
  else
    echo "build-deps: no script for $lib yet" >&2
  fi
done
