#!/usr/bin/env bash
# Builds the library and the native tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build dir of their own, and runs every
# native and Java suite against that build.
# usage: sanitize.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$src" -B "$build" -DZUVI_SANITIZE=ON -DZUVI_NESTED_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
cd "$build"
ctest --output-on-failure -j "$jobs" -L 'native|java'
