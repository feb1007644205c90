#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour checks on)
# in build-fuzz/ and runs each for its fixed time, two at a time. Exits non-zero
# when a target crashes, hangs, leaks or fails a write-then-read check.
# FUZZ_SECONDS overrides the time per target (default 45).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQUENBY_FUZZ=ON \
  -DQUENBY_FUZZ_SECONDS="${FUZZ_SECONDS:-45}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target quenby_fuzzers
cd build-fuzz
ctest --output-on-failure -L fuzz -j"$(nproc)"
