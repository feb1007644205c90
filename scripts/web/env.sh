# shellcheck shell=bash
# Sourced by the web build scripts: the folders of the browser build and the
# environment Emscripten's tools need.
QUENBY_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
QUENBY_WEB_DIR=${QUENBY_WEB_DIR:-$QUENBY_SOURCE_DIR/build-web}
QUENBY_WEB_DEPS=$QUENBY_WEB_DIR/deps
QUENBY_WEB_PREFIX=$QUENBY_WEB_DEPS/prefix
QUENBY_WEB_NODE=$QUENBY_WEB_DIR/node
# Emscripten's acorn-optimizer.js needs acorn (scripts/setup-web.sh installs it).
export NODE_PATH=$QUENBY_WEB_NODE/node_modules${NODE_PATH:+:$NODE_PATH}
# Debian's python3 (with python3-pil), also where another python3 comes first.
QUENBY_PYTHON=${QUENBY_PYTHON:-$([ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)}
# Two cores in CI; the build scripts use this many jobs.
QUENBY_WEB_JOBS=${QUENBY_WEB_JOBS:-$(nproc)}
export QUENBY_PYTHON QUENBY_SOURCE_DIR QUENBY_WEB_DIR QUENBY_WEB_DEPS QUENBY_WEB_PREFIX QUENBY_WEB_NODE QUENBY_WEB_JOBS
