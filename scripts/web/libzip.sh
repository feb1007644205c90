#!/usr/bin/env bash
# libzip: the resource bundles (themes, promotion content) are zip archives.
. "$(dirname "$0")/common.sh"
"$(dirname "$0")/zlib.sh"
up_to_date libzip libzip "$(dirname "$0")/libzip-checks.cmake" && exit 0
src=$(fetch_source libzip)
work=$(work_dir libzip)
# Deflate only (the bundles are written with it): no other compressors, no
# encryption back-ends, no tools.
emcmake cmake -C "$(dirname "$0")/libzip-checks.cmake" -S "$src" -B "$work" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="$WEB_CFLAGS" -DCMAKE_INSTALL_PREFIX="$QUENBY_WEB_PREFIX" \
  -DCMAKE_FIND_ROOT_PATH="$QUENBY_WEB_PREFIX" \
  -DZLIB_INCLUDE_DIR="$QUENBY_WEB_PREFIX/include" -DZLIB_LIBRARY="$QUENBY_WEB_PREFIX/lib/libz.a" \
  -DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work" -j "$QUENBY_WEB_JOBS" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work" >/dev/null
mark_built libzip
