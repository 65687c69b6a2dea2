#!/usr/bin/env bash
# Builds Zuvi in Release mode and measures it against native SDL, memcpy and
# Java2D, in interleaved rounds; prints the table of ratios (median, min, max
# over the rounds). usage:
#   bench/run.sh [--rounds N] [--build DIR] [--no-build] [--quick] [--results DIR]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUVI_BENCH_BUILD_DIR:-$root/build-bench}
rounds=5
do_build=1
quick=0
results=""
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --no-build) do_build=0; shift ;;
    --quick) quick=1; shift ;;
    --results) results=$2; shift 2 ;;
    *) echo "usage: bench/run.sh [--rounds N] [--build DIR] [--no-build] [--quick] [--results DIR]" >&2; exit 2 ;;
  esac
done

if [ $do_build -eq 1 ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" || exit 1
fi
build=$(cd "$build" && pwd)
[ -n "$results" ] || results=$(mktemp -d)
mkdir -p "$results"
fixtures=$build/bench-fixtures
frames=2000
if [ $quick -eq 1 ]; then
  export ZUVI_BENCH_QUICK=1
  frames=5
fi

cp="$build/zuvi.jar:$build/zuvi-bench.jar"
java_opts=(-Xss8m -Dzuvi.library.path="$build/libzuvi.so" -Dzuvi.bench.reflib="$build/libzuvibench.so")
font=$root/assets/fonts/sans24.bmp
[ -f "$font" ] || font=$(ls "$root"/assets/fonts/*.bmp "$root"/assets/fonts/*.png 2>/dev/null | head -n1 || true)

java -cp "$cp" zuvi.bench.Bench fixtures --fixtures "$fixtures" || { echo "bench: fixtures failed" >&2; exit 1; }

# A private X server for the scenes, ended when this script exits.
. "$root/tools/xvfb.sh"
trap xvfb_stop EXIT
xvfb_start 1024x768x24 || { echo "bench: Xvfb failed to start" >&2; exit 1; }
display=$DISPLAY

dummy_env=(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
x11_env=(SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DISPLAY="$display")
# The disk driver with no delay calls back as fast as the callback returns.
audio_env=(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0)
# The Java side counts the audio thread's C heap allocations through the preloaded library.
audio_preload_env=("${audio_env[@]}" LD_PRELOAD="$build/libzuvibench.so")

# Runs one job (ROUND TAG ENV-ARRAY COMMAND...), trace output to /dev/null.
run_job() {
  local round=$1 tag=$2 envset=$3
  shift 3
  local out="$results/r$round.$tag"
  local -n envs=$envset
  env "${envs[@]}" "$@" --out "$out" >/dev/null 2>"$out.err" </dev/null
  local rc=$?
  if [ $rc -eq 3 ]; then
    return 0 # a group whose subsystem is not built yet
  elif [ $rc -ne 0 ]; then
    echo "bench: $tag failed (exit $rc), see below" >&2
    tail -n 20 "$out.err" >&2
  fi
}

c_job() { run_job "$1" "c-$2" "$3" "$build/zuvi-bench-c" "$2" --fixtures "$fixtures" --frames "$frames" \
  --font "${font:-none}"; }
j_job() { run_job "$1" "$2" "$3" java "${java_opts[@]}" -cp "$cp" zuvi.bench.Bench "$4" \
  --fixtures "$fixtures" --frames "$frames" --font "${font:-}" --ttf "$root/tests/fixtures/fonts/DejaVuSans.ttf"; }

# Each Zuvi job runs next to its reference; odd rounds run the list forwards,
# even rounds backwards, so that neither side always goes first.
jobs=(
  'c_job $r video dummy_env'
  'j_job $r zuvi-video dummy_env blits'
  'j_job $r zuvi-events dummy_env events'
  'j_job $r zuvi-eventqueue dummy_env eventqueue'
  'j_job $r zuvi-pixelformat dummy_env pixelformat'
  'j_job $r zuvi-pixels dummy_env pixels'
  'run_job $r c-registry dummy_env "$build/zuvi-bench-registry"'
  'j_job $r zuvi-text dummy_env text'
  'j_job $r java2d dummy_env java2d'
  'c_job $r audio audio_env'
  'j_job $r zuvi-audio audio_preload_env audio'
  'run_job $r c-mixer audio_env "$build/zuvi-bench-mixer" --fixtures "$fixtures"'
  'j_job $r zuvi-mixer audio_env mixer'
  'c_job $r load dummy_env'
  'j_job $r zuvi-loadwav dummy_env loadwav'
  'j_job $r zuvi-loadpng dummy_env loadpng'
  'c_job $r scene x11_env'
  'j_job $r zuvi-scene x11_env scene'
  'j_job $r java2d-scene x11_env scene2d'
  'j_job $r zuvi-scene-offscreen dummy_env sceneOffscreen'
  'j_job $r java2d-scene-image dummy_env scene2dImage'
  'j_job $r zuvi-shapes dummy_env shapes'
  'j_job $r java2d-shapes dummy_env shapes2d'
)

cat /proc/loadavg >"$results/load.start" 2>/dev/null || true
for r in $(seq 1 "$rounds"); do
  echo "bench: round $r of $rounds" >&2
  if [ $((r % 2)) -eq 1 ]; then
    for ((i = 0; i < ${#jobs[@]}; i++)); do eval "${jobs[i]}"; done
  else
    for ((i = ${#jobs[@]} - 1; i >= 0; i--)); do eval "${jobs[i]}"; done
  fi
done

java -cp "$cp" zuvi.bench.Table "$results" "$rounds"
