#!/usr/bin/env bash
# zlib: deflate for libpng and libzip.
. "$(dirname "$0")/common.sh"
up_to_date zlib zlib && exit 0
src=$(fetch_source zlib)
work=$(work_dir zlib)
files=()
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
         inftrees trees uncompr zutil; do
  files+=("$src/$f.c")
done
compile_all emcc "$work" $WEB_CFLAGS -DHAVE_UNISTD_H -- "${files[@]}"
rm -f "$QUENBY_WEB_PREFIX/lib/libz.a"
emar rcs "$QUENBY_WEB_PREFIX/lib/libz.a" "$work"/*.o
cp "$src/zlib.h" "$src/zconf.h" "$QUENBY_WEB_PREFIX/include/"
mark_built zlib
