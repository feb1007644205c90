#!/usr/bin/env bash
# pugixml: the XML of the stored records, the catalogues and the theme lists.
. "$(dirname "$0")/common.sh"
up_to_date pugixml pugixml && exit 0
src=$(fetch_source pugixml)/src
work=$(work_dir pugixml)
em++ -std=c++17 $WEB_CXXFLAGS -c "$src/pugixml.cpp" -o "$work/pugixml.o"
rm -f "$QUENBY_WEB_PREFIX/lib/libpugixml.a"
emar rcs "$QUENBY_WEB_PREFIX/lib/libpugixml.a" "$work/pugixml.o"
cp "$src/pugixml.hpp" "$src/pugiconfig.hpp" "$QUENBY_WEB_PREFIX/include/"
mark_built pugixml
