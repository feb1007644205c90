#!/usr/bin/env bash
# libjpeg-turbo (libjpeg API): the JPEG pictures (theme and table backgrounds).
. "$(dirname "$0")/common.sh"
up_to_date libjpeg libjpeg-turbo && exit 0
src=$(fetch_source libjpeg-turbo)
work=$(work_dir libjpeg)
# Decoding and encoding in plain C (no SIMD in WebAssembly here), the library
# only. The type sizes are given: CMake's size checks cannot run their
# programs under Emscripten.
emcmake cmake -S "$src" -B "$work" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="$WEB_CFLAGS" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 \
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DWITH_ARITH_ENC=OFF \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work" -j "$QUENBY_WEB_JOBS" --target jpeg-static >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; exit 1; }
cp "$work/libjpeg.a" "$QUENBY_WEB_PREFIX/lib/libjpeg.a"
cp "$src/jpeglib.h" "$src/jerror.h" "$src/jmorecfg.h" "$work/jconfig.h" "$QUENBY_WEB_PREFIX/include/"
mark_built libjpeg
