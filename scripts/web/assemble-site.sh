#!/usr/bin/env bash
# Assembles the static site from the web build.
# usage: assemble-site.sh GAME_BUILD NATIVE_BUILD SITE
#   the page (web/, when present), quenby.js/.wasm/.data from GAME_BUILD, the
#   content tree (deals, themes, promotion; what the desktop's servers serve)
#   and version.txt, a hash of everything the first visit loads.
set -euo pipefail
game=$1 native=$2 site=$3
src=$(cd "$(dirname "$0")/../.." && pwd)

mkdir -p "$site"
if [ -d "$src/web" ]; then
  cp -r "$src/web/." "$site/"
fi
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
  if [ ! -d "$content/$name" ] || [ "$d" -nt "$stamps/$name" ]; then
    rm -rf "$content/$name"
    mkdir -p "$content/$name"
    (cd "$d" && find . -type f ! -name '*.sol' ! -name 'README.md' -print0 |
       xargs -0 cp --parents -t "$content/$name")
    touch "$stamps/$name"
  fi
done
rm -rf "$content/themes" "$content/promo"
cp -r "$native/resources/themes" "$content/themes"
if [ -d "$native/promo-content" ]; then
  cp -r "$native/promo-content" "$content/promo"
fi

# version.txt: changes whenever a file the first visit loads changes.
(cd "$site" && find . -maxdepth 1 -type f ! -name version.txt -print0 | sort -z |
   xargs -0 sha256sum | sha256sum | cut -c1-16) > "$site/version.txt"

# The page around the game: manifest icons, the service worker's file list,
# precompressed copies (scripts/web/site-assets.sh).
"$src/scripts/web/site-assets.sh" "$site" "$native"
