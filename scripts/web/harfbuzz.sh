#!/usr/bin/env bash
# HarfBuzz: text shaping (Latin, CJK, ...) over FreeType faces, built as its
# single-file amalgamation src/harfbuzz.cc.
. "$(dirname "$0")/common.sh"
"$(dirname "$0")/freetype.sh"
up_to_date harfbuzz harfbuzz && exit 0
src=$(fetch_source harfbuzz)/src
work=$(work_dir harfbuzz)
# HarfBuzz itself uses neither exceptions nor RTTI.
em++ -std=c++11 -O2 -DNDEBUG -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 \
  -I"$QUENBY_WEB_PREFIX/include/freetype2" -c "$src/harfbuzz.cc" -o "$work/harfbuzz.o"
rm -f "$QUENBY_WEB_PREFIX/lib/libharfbuzz.a"
emar rcs "$QUENBY_WEB_PREFIX/lib/libharfbuzz.a" "$work/harfbuzz.o"
inc=$QUENBY_WEB_PREFIX/include/harfbuzz
rm -rf "$inc"
mkdir -p "$inc"
cp "$src"/hb.h "$src"/hb-*.h "$inc/"
rm -f "$inc"/hb-{coretext,directwrite,gdi,glib,gobject,gobject-structs,graphite2,icu,uniscribe}.h
sed -e 's/^#mesondefine HB_HAS_FREETYPE$/#define HB_HAS_FREETYPE 1/' \
    -e 's|^#mesondefine \(.*\)$|/* #undef \1 */|' "$src/hb-features.h.in" > "$inc/hb-features.h"
mark_built harfbuzz
