#!/usr/bin/env bash
# Builds Quenby and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in their own folder (build-asan) and runs every test except the long bot soak
# and the long deal-set replay. Any sanitizer finding fails the test that ran
# into it, and so the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${QUENBY_SANITIZER_BUILD:-build-asan}
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_C_FLAGS_SANITIZE="$flags" -DCMAKE_CXX_FLAGS_SANITIZE="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS_SANITIZE="-fsanitize=address,undefined" \
  -DQUENBY_BUILD_BENCH=OFF >/dev/null
jobs=${QUENBY_JOBS:-$(nproc)}
# What the tests need: every test program, the game, the record and solver
# tools and the generated resources (no demos, no benchmarks).
targets=$(cmake --build "$dir" --target help | sed -n 's/^\.\.\. \(quenby_[a-z_]*_tests\)$/\1/p')
cmake --build "$dir" -j"$jobs" --target quenby quenby-prefs quenby-solve quenby_assets quenby_deal_data \
  quenby_localization quenby_theme_content quenby_promo_bundle quenby_packaged_data $targets
cd "$dir"
# The package test builds and runs the release package; it stays in the release run.
# LeakSanitizer's exit-time scan (gcc 12) crashes on one test's process while
# reading a dynamic TLS block ("Tracer caught signal 11", after the test has
# passed): that test runs with address and undefined-behaviour checks but
# without the leak scan.
noleak='ThemeGame.ATileWaitsForItsFilesAndBecomesChoosableWhenTheyArrive'
ctest --output-on-failure -j"$jobs" -LE 'soak|long|package' -E "^$noleak\$"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -R "^$noleak\$" --no-tests=error
