#!/usr/bin/env bash
# Assembles the static site from the web build.
# usage: assemble-site.sh GAME_BUILD NATIVE_BUILD SITE
#   quenby.js/.wasm/.data from GAME_BUILD, the content tree (deals, themes,
#   promotion: what the desktop's servers serve), then the page around them
#   (scripts/web/site-assets.sh: web/, icons, version.txt, .gz copies).
set -euo pipefail
game=$1 native=$2
mkdir -p "$3"
site=$(cd "$3" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
. "$src/scripts/web/env.sh"

for f in quenby.js quenby.wasm quenby.data; do
  cp "$game/$f" "$site/$f"
done

# content/: the deal tree without its notes and solutions, the packaged themes
# as the theme host lays them out, the promotion content.
content=$site/content
stamps=$(dirname "$site")/site-stamps
mkdir -p "$content" "$stamps"
for d in "$src"/content/data*; do
  name=$(basename "$d")
  if [ ! -f "$stamps/$name" ] || [ -n "$(find "$d" -newer "$stamps/$name" -print -quit)" ]; then
    rm -rf "${content:?}/${name:?}"
    mkdir -p "$content/$name"
    (cd "$d" && find . -type f ! -name '*.sol' ! -name 'README.md' -print0 |
       xargs -0 cp --parents -t "$content/$name")
    touch "$stamps/$name"
  fi
done
# The themes with the pictures of their bundles as palette PNGs, as for quenby.data.
"$QUENBY_PYTHON" "$src/scripts/web/stage-resources.py" --themes "$native/resources/themes" "$content/themes"
rm -rf "$content/promo"
if [ -d "$native/promo-content" ]; then
  cp -r "$native/promo-content" "$content/promo"
fi

# The page around the game: manifest icons, the service worker's file list,
# precompressed copies (scripts/web/site-assets.sh).
"$src/scripts/web/site-assets.sh" "$site" "$native"
