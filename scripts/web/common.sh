# shellcheck shell=bash
# Sourced by the per-library scripts in scripts/web/: fetching a Debian source
# package, the version stamp, the compiler settings for the libraries.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"

WEB_SRC=$QUENBY_WEB_DEPS/src
WEB_STAMPS=$QUENBY_WEB_DEPS/stamps
WEB_WORK=$QUENBY_WEB_DEPS/work
mkdir -p "$WEB_SRC" "$WEB_STAMPS" "$WEB_WORK" "$QUENBY_WEB_PREFIX/include" "$QUENBY_WEB_PREFIX/lib"

# The libraries are optimised for size and speed alike; C++ ones catch
# exceptions the way the game does (WebAssembly exception handling).
export WEB_CFLAGS="-O2 -DNDEBUG"
export WEB_CXXFLAGS="-O2 -DNDEBUG -fwasm-exceptions"

# The newest version of a Debian source package the apt index knows
# (scripts/setup-web.sh adds the deb-src entry).
source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# up_to_date NAME PACKAGE [FILE...]: true when NAME was built from the current
# source version by the current script (and FILEs); sets WEB_VERSION, WEB_KEY.
up_to_date() {
  local name=$1 package=$2
  shift 2
  WEB_VERSION=$(source_version "$package")
  if [ -z "$WEB_VERSION" ]; then
    echo "$package: no source package known to apt; run scripts/setup-web.sh" >&2
    exit 1
  fi
  WEB_KEY="$package $WEB_VERSION $(cat "${BASH_SOURCE[1]}" "${BASH_SOURCE[0]}" "$@" | sha256sum | cut -c1-16)"
  [ -f "$WEB_STAMPS/$name" ] && [ "$(cat "$WEB_STAMPS/$name")" = "$WEB_KEY" ]
}

# fetch_source PACKAGE: downloads and unpacks the Debian source (with Debian's
# patches applied) once; prints the unpacked folder.
fetch_source() {
  local package=$1 version dir
  version=$(source_version "$package")
  local into=$WEB_SRC/$package-${version//:/_}  # make cannot take ":" in paths
  if [ ! -f "$into/.unpacked" ]; then
    rm -rf "$into"
    mkdir -p "$into"
    if ! (cd "$into" && apt-get source -qq "$package=$version" >"$into.log" 2>&1); then
      cat "$into.log" >&2
      exit 1
    fi
    touch "$into/.unpacked"
  fi
  dir=$(find "$into" -mindepth 1 -maxdepth 1 -type d | head -1)
  echo "$dir"
}

# A fresh build folder for a library.
work_dir() {
  rm -rf "${WEB_WORK:?}/${1:?}"
  mkdir -p "$WEB_WORK/$1"
  echo "$WEB_WORK/$1"
}

mark_built() {
  echo "$WEB_KEY" > "$WEB_STAMPS/$1"
  echo "built $1 ($WEB_VERSION)" >&2
}

# compile_all COMPILER OUTDIR FLAGS... -- SOURCES...: compiles each source to
# OUTDIR/<name>.o on QUENBY_WEB_JOBS cores; fails when any compile fails.
compile_all() {
  local compiler=$1 out=$2
  shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  printf '%s\n' "$@" | xargs -P "$QUENBY_WEB_JOBS" -I{} sh -c \
    'f="$1"; shift; o="$0/$(basename "${f%.*}").o"; exec "$@" -c "$f" -o "$o"' \
    "$out" {} "$compiler" "${flags[@]}"
}
