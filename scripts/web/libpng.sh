#!/usr/bin/env bash
# libpng: the pictures (the web renderer decodes PNG files with it).
. "$(dirname "$0")/common.sh"
up_to_date libpng libpng1.6 && exit 0
src=$(fetch_source libpng1.6)
work=$(work_dir libpng)
cp "$src/scripts/pnglibconf.h.prebuilt" "$work/pnglibconf.h"
files=()
for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
         pngwio pngwrite pngwtran pngwutil; do
  files+=("$src/$f.c")
done
compile_all emcc "$work" $WEB_CFLAGS -I"$work" -I"$QUENBY_WEB_PREFIX/include" \
  -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0 -DPNG_MIPS_MSA_OPT=0 -DPNG_POWERPC_VSX_OPT=0 \
  -- "${files[@]}"
rm -f "$QUENBY_WEB_PREFIX/lib/libpng16.a"
emar rcs "$QUENBY_WEB_PREFIX/lib/libpng16.a" "$work"/*.o
cp "$src/png.h" "$src/pngconf.h" "$work/pnglibconf.h" "$QUENBY_WEB_PREFIX/include/"
mark_built libpng
