#!/usr/bin/env bash
# nlohmann/json: JSON (settings, language files, curves, commands); headers only.
. "$(dirname "$0")/common.sh"
up_to_date nlohmann-json nlohmann-json3 && exit 0
src=$(fetch_source nlohmann-json3)
rm -rf "$QUENBY_WEB_PREFIX/include/nlohmann"
cp -r "$src/include/nlohmann" "$QUENBY_WEB_PREFIX/include/nlohmann"
mark_built nlohmann-json
