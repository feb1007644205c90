# The browser build, included by the top-level CMakeLists.txt under emcmake
# (scripts/build-web.sh runs it). The libraries were built with emcc into
# QUENBY_WEB_PREFIX by scripts/web/; they are offered under the same target
# names the native packages give them, so the subsystem folders link them
# unchanged. The resources are made by the native build and packed into
# quenby.data from QUENBY_WEB_RESOURCES (scripts/web/stage-resources.py).

set(QUENBY_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "Libraries built with emcc (scripts/web/build-deps.sh)")
set(QUENBY_WEB_RESOURCES "${PROJECT_SOURCE_DIR}/build-web/resources" CACHE PATH
    "Resources packed into quenby.data, mounted at /resources")
if(QUENBY_FUZZ)
  message(FATAL_ERROR "QUENBY_FUZZ is for native clang builds only")
endif()
set(QUENBY_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(QUENBY_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# One imported target per library: the archives in the prefix plus what they need.
function(quenby_web_library target)
  cmake_parse_arguments(ARG "" "" "ARCHIVES;INCLUDES;DEPENDS" ${ARGN})
  set(links)
  foreach(archive ${ARG_ARCHIVES})
    set(file ${QUENBY_WEB_PREFIX}/lib/${archive})
    if(NOT EXISTS ${file})
      message(WARNING "${file} is missing: run scripts/web/build-deps.sh (or scripts/build-web.sh)")
    endif()
    list(APPEND links ${file})
  endforeach()
  set(includes ${QUENBY_WEB_PREFIX}/include)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes ${QUENBY_WEB_PREFIX}/include/${dir})
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${links};${ARG_DEPENDS}")
endfunction()
file(MAKE_DIRECTORY ${QUENBY_WEB_PREFIX}/include)

quenby_web_library(ZLIB::ZLIB ARCHIVES libz.a)
quenby_web_library(PNG::PNG ARCHIVES libpng16.a DEPENDS ZLIB::ZLIB)
quenby_web_library(JPEG::JPEG ARCHIVES libjpeg.a)
quenby_web_library(Freetype::Freetype ARCHIVES libfreetype.a INCLUDES freetype2 DEPENDS ZLIB::ZLIB)
quenby_web_library(harfbuzz::harfbuzz ARCHIVES libharfbuzz.a INCLUDES harfbuzz DEPENDS Freetype::Freetype)
quenby_web_library(pugixml::pugixml ARCHIVES libpugixml.a)
quenby_web_library(PkgConfig::LIBZIP ARCHIVES libzip.a DEPENDS ZLIB::ZLIB)
quenby_web_library(OpenSSL::Crypto ARCHIVES libcrypto.a)
quenby_web_library(nlohmann_json::nlohmann_json)
# No threads in the page (a static host gives no cross-origin isolation).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# C++ exceptions are caught (json parsing, file reading): WebAssembly's own
# exception handling, in every browser of the last years.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# What the toolchain's C++ library lacks (engine/web/compat/), in every C++ file.
string(APPEND CMAKE_CXX_FLAGS " -include ${PROJECT_SOURCE_DIR}/engine/web/compat/FromChars.h")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)

# The game's libraries and the program; everything else of the tree is native.
set(QUENBY_DIRS engine profile game daily results celebrations themes shell promo app)
foreach(dir ${QUENBY_DIRS})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()

# The standard headers most files include, parsed once per library: emcc's
# compiles are the longest part of the web build.
option(QUENBY_WEB_PCH "Precompiled standard headers in the web build" ON)
if(QUENBY_WEB_PCH)
  foreach(target quenby_engine quenby_profile quenby_solver quenby_game quenby_daily quenby_celebrations
                 quenby_themes quenby_shell quenby_promo quenby_promo_panels quenby_app)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE
        <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set> <string>
        <string_view> <unordered_map> <utility> <vector>)
    endif()
  endforeach()
endif()
