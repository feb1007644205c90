#!/usr/bin/env bash
# FreeType: font files to glyph outlines and coverage bitmaps (the text engine).
. "$(dirname "$0")/common.sh"
up_to_date freetype freetype && exit 0
src=$(fetch_source freetype)
work=$(work_dir freetype)
# Fonts are plain TrueType/OpenType files: no colour-bitmap or Brotli/bzip2
# fonts. Its gzip support uses our zlib (its own copy would clash with it).
"$(dirname "$0")/zlib.sh"
emcmake cmake -S "$src" -B "$work" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="$WEB_CFLAGS" -DCMAKE_INSTALL_PREFIX="$QUENBY_WEB_PREFIX" \
  -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DCMAKE_FIND_ROOT_PATH="$QUENBY_WEB_PREFIX" \
  -DZLIB_INCLUDE_DIR="$QUENBY_WEB_PREFIX/include" -DZLIB_LIBRARY="$QUENBY_WEB_PREFIX/lib/libz.a" \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work" -j "$QUENBY_WEB_JOBS" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work" >/dev/null
mark_built freetype
