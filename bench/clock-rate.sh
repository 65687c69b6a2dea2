#!/usr/bin/env bash
# Frame pacing beside SDL_gfx's FrameRate: bench/clock-rate.sh [BUILD_DIR] [SECONDS] [RATE...]
# (default build/, 10 s, 60 and 120 frames a second). Prints the rate each pacer kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy java -Dzuvi.library.path="$build/libzuvi.so" -Dzuvi.trace=off \
  -cp "$build/zuvi.jar:$build/zuvi-bench.jar" zuvi.bench.ClockRate "$@" 2>/dev/null | grep -v '^SDL Version\|^-JNI-'
