#!/usr/bin/env bash
# Builds the libraries of the browser build with emcc from Debian's source
# packages into build-web/deps/prefix/{include,lib}. One script per library
# (scripts/web/<name>.sh); each leaves a stamp naming its source version and
# script, so a second run only rebuilds what changed. After a rebuild a small
# program checks every library (scripts/web/check-deps.sh).
#   usage: build-deps.sh [NAME...]   (default: all, in dependency order)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"

libraries=(zlib libpng libjpeg freetype harfbuzz pugixml libzip openssl nlohmann-json)
[ $# -gt 0 ] && libraries=("$@")
stamps=$QUENBY_WEB_DEPS/stamps
mkdir -p "$stamps"
digest() {
  { find "$stamps" -type f ! -name .checked | sort | xargs -r cat
    cat "$here"/check-deps.* "$QUENBY_SOURCE_DIR"/engine/web/compat/*; } | sha256sum
}
# libcrypto is the longest build and needs no other library: it runs beside the
# others, which spend much of their time in single-threaded configure steps.
log=$QUENBY_WEB_DEPS/openssl.log
pid=
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi' EXIT
serial=()
for lib in "${libraries[@]}"; do
  if [ "$lib" = openssl ] && [ ${#libraries[@]} -gt 1 ]; then
    "$here/openssl.sh" >"$log" 2>&1 &
    pid=$!
  else
    serial+=("$lib")
  fi
done
for lib in "${serial[@]}"; do
  "$here/$lib.sh"
done
if [ -n "$pid" ]; then
  status=0
  wait "$pid" || status=$?
  pid=
  cat "$log" >&2
  [ "$status" -eq 0 ] || exit "$status"
fi
checked=$(digest)
if [ ! -f "$stamps/.checked" ] || [ "$(cat "$stamps/.checked")" != "$checked" ]; then
  "$here/check-deps.sh"
  echo "$checked" > "$stamps/.checked"
fi
