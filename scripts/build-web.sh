#!/usr/bin/env bash
# Builds Quenby for the browser into build-web/site/, a folder of static files
# any web server can serve (build/quenby-server --root build-web/site for a
# local try):
#   1. the toolchain (scripts/setup.sh, scripts/setup-web.sh) and the libraries, built from
#      Debian's sources with emcc into build-web/deps/prefix (scripts/web/);
#   2. the resources, made by the native build in build/ (pictures, sounds,
#      fonts, themes) and staged for the web (scripts/web/stage-resources.py);
#   3. the game with emcmake into build-web/game (quenby.js/.wasm/.data);
#   4. the site: the page (web/), the program, the content tree, version.txt.
# Every step keeps its results, so a second run only redoes what changed.
#   QUENBY_WEB_JOBS=N   parallel jobs (default: the number of cores, at most 4)
#   QUENBY_NATIVE_BUILD=DIR  the native build that makes the resources (build)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cores=$(nproc)
export QUENBY_WEB_JOBS=${QUENBY_WEB_JOBS:-$(( cores < 4 ? cores : 4 ))}
. "$here/web/env.sh"
src=$QUENBY_SOURCE_DIR
native=${QUENBY_NATIVE_BUILD:-$src/build}
game=$QUENBY_WEB_DIR/game
site=$QUENBY_WEB_DIR/site
staged=$QUENBY_WEB_DIR/resources
step() { echo "== $*" >&2; }

step "toolchain"
"$here/setup.sh"
"$here/setup-web.sh" >/dev/null

step "libraries"
"$here/web/build-deps.sh"

step "native resources ($native)"
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$src" -B "$native" -DCMAKE_BUILD_TYPE=Release \
        -DQUENBY_BUILD_TESTS=OFF -DQUENBY_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j "$QUENBY_WEB_JOBS" --target \
  quenby_assets quenby_theme_content quenby_localization quenby_celebration_curves \
  quenby_deal_data quenby_promo_bundle quenby_appicons quenby-server
"$QUENBY_PYTHON" "$here/web/stage-resources.py" "$native/resources" "$staged"

step "game"
if [ ! -f "$game/CMakeCache.txt" ]; then
  emcmake cmake -S "$src" -B "$game" -DCMAKE_BUILD_TYPE=Release \
          -DQUENBY_WEB_PREFIX="$QUENBY_WEB_PREFIX" -DQUENBY_WEB_RESOURCES="$staged" >/dev/null
fi
cmake --build "$game" -j "$QUENBY_WEB_JOBS" --target quenby

step "site ($site)"
"$here/web/assemble-site.sh" "$game" "$native" "$site"
echo "$site" >&2
