#!/usr/bin/env bash
# scripts/web/site-assets.sh SITE_DIR NATIVE_BUILD_DIR
#
# The web page around the game in a site folder that already holds quenby.js,
# quenby.wasm and quenby.data: copies web/ (the page, the manifest, the service
# worker), the icons drawn by the native build's quenby_appicon, writes the
# build's version (a hash of every file) into version.txt, the index page
# (sizes for the progress bar) and the service worker (its version and the
# files it keeps), and precompressed NAME.gz copies of the code, the data and
# the text files for servers that send them (quenby-server, nginx's gzip_static).
# Run last, after everything else is in the folder; running it again gives the
# same folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
if [[ $# -ne 2 ]]; then
  echo "usage: $0 SITE_DIR NATIVE_BUILD_DIR" >&2
  exit 2
fi
site="$1"
native="$2"
[[ -d "$site" ]] || { echo "$0: no site folder $site" >&2; exit 1; }

install -m 644 "$here/web/index.html" "$here/web/manifest.webmanifest" "$here/web/sw.js" "$site/"

icons="$native/web-icons"
cmake --build "$native" --target quenby_web_icons >/dev/null
mkdir -p "$site/icons"
install -m 644 "$icons"/icon-*.png "$site/icons/"

# The files the service worker keeps: the whole site but the worker itself,
# the precompressed copies, the version and the content tree (fetched from the
# network first, kept as it is used).
cd "$site"
mapfile -t files < <(find . -type f ! -name sw.js ! -name '*.gz' ! -name '*.tmp' ! -name version.txt \
                       ! -path './content/*' -printf '%P\n' | LC_ALL=C sort)
version="$(for f in "${files[@]}"; do
  [[ "$f" == index.html ]] && continue  # carries the version itself; web/index.html is hashed below
  printf '%s %s\n' "$(sha256sum <"$f" | cut -c1-64)" "$f"
done | { cat; sha256sum <"$here/web/index.html"; sha256sum <"$here/web/sw.js"; } | sha256sum | cut -c1-16)"
echo "$version" >version.txt

size() { [[ -f "$1" ]] && stat -c %s "$1" || echo 0; }
info="{\"version\": \"$version\", \"sizes\": {\"quenby.wasm\": $(size quenby.wasm), \"quenby.data\": $(size quenby.data), \"quenby.js\": $(size quenby.js)}}"
list="$(printf '%s\n' "${files[@]}" | sed 's/.*/"&"/' | paste -sd, -)"
sed -i "s|^var QUENBY_BUILD = .*// quenby-build-info$|var QUENBY_BUILD = $info; // quenby-build-info|" index.html
sed -i -e "s|^const VERSION = .*// quenby-version$|const VERSION = '$version'; // quenby-version|" \
       -e "s|^const PRECACHE = .*// quenby-precache$|const PRECACHE = [$list]; // quenby-precache|" sw.js
grep -q "\"version\": \"$version\"" index.html && grep -q "'$version'" sw.js || {
  echo "$0: could not write the version into index.html or sw.js" >&2
  exit 1
}
# Precompressed copies for servers that send them (quenby-server, nginx's
# gzip_static): compressing on every request takes longer than sending.
find . -name '*.gz' ! -path './content/*' -delete
find . -type f ! -path './content/*' -size +1k \( -name '*.wasm' -o -name '*.data' -o -name '*.js' -o -name '*.html' \
     -o -name '*.json' -o -name '*.webmanifest' -o -name '*.svg' -o -name '*.txt' \) -print0 |
  while IFS= read -r -d '' f; do
    gzip -9 -n -c "$f" >"$f.gz.tmp"
    if [[ $(stat -c %s "$f.gz.tmp") -lt $(stat -c %s "$f") ]]; then
      mv "$f.gz.tmp" "$f.gz"
      touch -r "$f" "$f.gz"
    else
      rm -f "$f.gz.tmp"
    fi
  done
echo "site-assets: version $version, ${#files[@]} files kept offline"
