#!/usr/bin/env bash
# The video face's benchmarks: each path against C doing the same work in the
# same process, side by side in interleaved rounds; prints the table of
# per-round ratios. usage:
#   bench/video-face.sh [--rounds N] [--build DIR] [--no-build] [--quick]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUVI_BENCH_BUILD_DIR:-$root/build-bench}
rounds=5
do_build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --no-build) do_build=0; shift ;;
    --quick) export ZUVI_BENCH_QUICK=1; rounds=1; shift ;;
    *) echo "usage: bench/video-face.sh [--rounds N] [--build DIR] [--no-build] [--quick]" >&2; exit 2 ;;
  esac
done
if [ $do_build -eq 1 ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j 8 || exit 1
fi
build=$(cd "$build" && pwd)
cp="$build/zuvi.jar:$build/zuvi-bench.jar"
opts=(-Dzuvi.library.path="$build/libzuvi.so" -Dzuvi.bench.reflib="$build/libzuvibench.so"
  -Dzuvi.bench.videoref="$build/libzuvibenchvideo.so")
status=0
# Library trace lines (the load banner) go to /dev/null; the table comes on standard error.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy java "${opts[@]}" -cp "$cp" zuvi.bench.Bench videoface \
  --out - --rounds "$rounds" 2>&1 >/dev/null | grep "^|" || { echo "video-face: videoface failed" >&2; status=1; }
. "$root/tools/xvfb.sh"
trap xvfb_stop EXIT
if xvfb_start 1024x768x24; then
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy java "${opts[@]}" -cp "$cp" zuvi.bench.Bench videofacex11 \
    --out - --rounds "$rounds" 2>&1 >/dev/null | grep '^|' | tail -n +3 || { echo "video-face: videofacex11 failed" >&2; status=1; }
else
  echo "video-face: Xvfb failed to start" >&2
  status=1
fi
exit $status
