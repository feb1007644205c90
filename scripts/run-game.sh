#!/usr/bin/env bash
# Installs what is missing, builds Quenby in Release and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target quenby
exec build/quenby "$@"
