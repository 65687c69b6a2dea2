#!/usr/bin/env bash
# Builds a libFuzzer target of tests/fuzz/ with clang (ASan + UBSan) and runs it.
# usage: fuzz-native.sh SOURCE_DIR BUILD_DIR TARGET RUNS
set -euo pipefail
src=$1
out=$2/fuzz
target=$3
runs=$4
mkdir -p "$out/corpus-$target"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src/native" $(sdl-config --cflags) \
  "$src/tests/fuzz/${target}_fuzz.cpp" "$src/native/sfont/SFont.cpp" \
  $(sdl-config --libs) -o "$out/$target"
export SDL_VIDEODRIVER=dummy
"$out/$target" -runs="$runs" -seed=1 -max_len=4096 -len_control=0 -print_final_stats=1 "$out/corpus-$target" 2>&1 | tail -n 25
