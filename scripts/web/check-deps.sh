#!/usr/bin/env bash
# Compiles scripts/web/check-deps.cpp against the built libraries and runs it
# under node: each library does once what the game asks of it.
. "$(dirname "$0")/common.sh"
P=$QUENBY_WEB_PREFIX
out=$WEB_WORK/check
mkdir -p "$out"
font=$(find /usr/share/fonts -name 'DejaVuSans*.ttf' | head -1)
src=$QUENBY_SOURCE_DIR
em++ -std=c++20 -O1 -fwasm-exceptions -include "$src/engine/web/compat/FromChars.h" -I"$src" -I"$P/include" -I"$P/include/freetype2" -I"$P/include/harfbuzz" \
  "$(dirname "$0")/check-deps.cpp" "$src/engine/web/compat/FromChars.cpp" "$P"/lib/{libharfbuzz,libfreetype,libpng16,libjpeg,libzip,libz,libpugixml,libcrypto}.a \
  --embed-file "$font@/font.ttf" -o "$out/check.js"
# Node's own fetch would take the program's file reads for web requests.
node --no-experimental-fetch "$out/check.js"
