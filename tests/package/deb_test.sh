#!/usr/bin/env bash
# deb_test.sh BUILD_DIR VERSION
# Makes the .deb, unpacks it into a scratch root and checks what a player's
# system gets: the files in their places, valid desktop entry and metainfo,
# the man page, and the installed game starting headless from the menu entry's
# command with its data under the XDG folder and its assets from the prefix.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$build"
cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/quenby_"$version"_*.deb) || fail "no quenby_${version}_*.deb"
dpkg-deb -f "$deb" Package | grep -qx quenby || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libcurl4 libsdl2-image-2.0-0 libsqlite3-0; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
dpkg -x "$deb" "$work/root"
usr=$work/root/usr
# Every library an installed program links comes from a package in Depends.
dep_names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for prog in quenby quenby-prefs quenby-solve; do
  for lib in $(objdump -p "$usr/bin/$prog" | awk '/NEEDED/ {print $2}'); do
    owners=$(dpkg-query -S "*/$lib" 2>/dev/null | cut -d: -f1 | tr ',' '\n' | tr -d ' ' | sort -u)
    found=no
    for o in $owners; do grep -qxF "$o" <<<"$dep_names" && found=yes; done
    [ $found = yes ] || fail "$prog links $lib (from ${owners:-no package}), which Depends does not name"
  done
done
for f in bin/quenby bin/quenby-prefs bin/quenby-solve \
         share/applications/com.quenby.game.desktop share/metainfo/com.quenby.game.metainfo.xml \
         share/icons/hicolor/scalable/apps/com.quenby.game.svg \
         share/icons/hicolor/256x256/apps/com.quenby.game.png share/man/man6/quenby.6.gz \
         share/quenby/settings.json share/quenby/LocalizationConfig.json \
         share/quenby/Localization/English/UI.json share/quenby/Fonts/cjk_fallback.ttc \
         share/quenby/content/data1/0 share/quenby/content/data2/4429 share/quenby/content/data3/64; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
[ ! -e "$usr/share/quenby/content/README.md" ] && [ ! -e "$usr/share/quenby/content/data1/0.sol" ] || fail "notes or solutions of the deal tree packaged"
# No link may point back into the build or source tree.
if find "$work/root" -type l | grep -q .; then fail "symbolic links in the package: $(find "$work/root" -type l)"; fi
# PNG width and height (bytes 16..23).
size=$(od -An -tx1 -j16 -N8 "$usr/share/icons/hicolor/256x256/apps/com.quenby.game.png" | tr -d ' \n')
[ "$size" = "0000010000000100" ] || fail "the PNG icon is not 256x256 ($size)"
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/com.quenby.game.svg" || fail "SVG icon"
zcat "$usr/share/man/man6/quenby.6.gz" | grep -q '^\.SH FILES' || fail "man page without FILES"
zcat "$usr/share/man/man6/quenby.6.gz" | grep -q 'XDG_DATA_HOME' || fail "man page without the data folder"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/com.quenby.game.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$usr/share/metainfo/com.quenby.game.metainfo.xml" || fail "appstreamcli validate"
fi

# The installed programs, as the menu entry starts the game (its Exec command),
# with a fresh home: nothing may come from the build tree.
exec_cmd=$(sed -n 's/^Exec=//p' "$usr/share/applications/com.quenby.game.desktop")
[ "$exec_cmd" = quenby ] || fail "Exec=$exec_cmd"
mkdir -p "$work/home"
run() { env -i HOME="$work/home" PATH="$usr/bin:/usr/bin:/bin" LANG=C.UTF-8 "$@"; }
run quenby --version | head -1 | grep -qx "quenby $version" || fail "--version"
run quenby --help | grep -q '^Usage: quenby' || fail "--help"
set +e
run quenby --no-such-option 2>"$work/err"
status=$?
set -e
[ $status -eq 2 ] || fail "an unknown option exits with $status"
grep -q "Try 'quenby --help'" "$work/err" || fail "unknown option message"
run quenby-prefs --help >/dev/null 2>&1 || true
run quenby-solve --help >/dev/null 2>&1 || true

printf 'wait 2\npanels\nclick NewPlayerPanel 2\nwait 3\nstate\nquit\n' |
  run "$exec_cmd" --commands --headless 720x1280 >"$work/answers" 2>"$work/log" || { cat "$work/log"; fail "headless run"; }
grep -q '"texts":\[[^]]*"Just play"' "$work/answers" || { cat "$work/answers" "$work/log"; fail "no localised welcome panel"; }
grep -q '"cardsOk":true' "$work/answers" || { cat "$work/answers"; fail "no table after the welcome panel"; }
grep -q '"ok":false' "$work/answers" && { cat "$work/answers"; fail "a command failed"; }
grep -qE 'Resources: missing|Templates: no template|Localization.*([Nn]ot [Ff]ound|cannot read)|font' "$work/log" && { cat "$work/log"; fail "resources missing"; }
data=$work/home/.local/share/quenby
[ -f "$data/prefs.sqlite" ] || fail "no preference store in the XDG data folder"
run quenby-prefs list | grep -qx GameData || fail "quenby-prefs does not see the saved game"
echo "package ok: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
