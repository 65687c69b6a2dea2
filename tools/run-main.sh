#!/usr/bin/env bash
# Runs Zuvi's showcase against a build.
#   With a display (DISPLAY set): opens the showcase's window.
#   Without one: runs it for a few seconds on a private Xvfb, saves a screenshot
#   and says where it is.
# usage: run-main.sh BUILD_DIR [SHOWCASE OPTIONS...]
#   e.g. run-main.sh build --movie film.mpg
# Environment: ZUVI_SHOT (screenshot path, default BUILD_DIR/showcase.png),
#   ZUVI_SECONDS (headless run length, default 4).
set -uo pipefail
build=$(cd "$1" && pwd)
shift
root=$(cd "$(dirname "$0")/.." && pwd)
cp="$build/zuvi.jar:$build/zuvi-examples.jar"
for f in "$build/zuvi.jar" "$build/zuvi-examples.jar"; do
  [ -f "$f" ] || { echo "run-main: $f is missing; build first (tools/dev.sh build)" >&2; exit 1; }
done
java_cmd=(java -cp "$cp" examples.Showcase --assets "$root/assets")
: "${SDL_AUDIODRIVER:=}"

# The library's trace lines (standard output) go to a log; the showcase's own
# messages (standard error) stay on the terminal.
log="$build/showcase.log"
if [ -n "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=x11
  echo "run-main: opening the showcase on $DISPLAY (trace lines in $log)"
  exec "${java_cmd[@]}" "$@" >"$log"
fi

shot=${ZUVI_SHOT:-$build/showcase.png}
seconds=${ZUVI_SECONDS:-4}
bmp="${shot%.*}.bmp"
# Headless: no sound card either; SDL's dummy audio driver still runs the callback.
[ -n "$SDL_AUDIODRIVER" ] || export SDL_AUDIODRIVER=dummy

xpid=""
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT
# A random display, ours when its lock names our server; -noreset so that the
# readiness probe leaving does not make the server refuse the next client.
RANDOM=$$
start_xvfb() {
  dnum=$((RANDOM % 30000 + 1000))
  Xvfb ":$dnum" -screen 0 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 200); do
    kill -0 "$xpid" 2>/dev/null || return 1
    if [ "$(tr -d ' ' <"/tmp/.X$dnum-lock" 2>/dev/null)" = "$xpid" ] &&
       xdpyinfo -display ":$dnum" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}
if command -v Xvfb >/dev/null 2>&1; then
  ok=0
  for _ in 1 2 3 4 5 6 7 8; do
    if start_xvfb; then ok=1; break; fi
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    xpid=""
  done
  if [ $ok -eq 0 ]; then echo "run-main: Xvfb did not start" >&2; exit 1; fi
  export DISPLAY=":$dnum" SDL_VIDEODRIVER=x11
  echo "run-main: no display; running the showcase for ${seconds}s on a private X server ($DISPLAY)"
else
  export SDL_VIDEODRIVER=dummy
  echo "run-main: no display and no Xvfb; running the showcase for ${seconds}s on SDL's dummy video driver"
fi

mkdir -p "$(dirname "$shot")"
"${java_cmd[@]}" --seconds "$seconds" --screenshot "$bmp" "$@" >"$log" </dev/null
rc=$?
if [ $rc -ne 0 ]; then
  echo "run-main: the showcase failed (exit status $rc)" >&2
  exit $rc
fi
if [ "$bmp" != "$shot" ] && command -v convert >/dev/null 2>&1 && convert "$bmp" "$shot" 2>/dev/null; then
  rm -f "$bmp"
else
  shot=$bmp
fi
echo "Showcase screenshot: $shot"
