#!/usr/bin/env bash
# Runs Zuvi's showcase against a build.
#   With a display (DISPLAY set): opens the showcase's window.
#   Without one: runs it for a few seconds on a private Xvfb, saves a screenshot
#   and says where it is.
# usage: run-main.sh BUILD_DIR [SHOWCASE OPTIONS...]
#   e.g. run-main.sh build --movie film.mpg
# Environment: ZUVI_SHOT (screenshot path, default BUILD_DIR/showcase.png),
#   ZUVI_SECONDS (headless run length, default 4), ZUVI_LOG (trace lines, default
#   BUILD_DIR/showcase.log). The java on the path runs it.
set -uo pipefail
build=$(cd "$1" && pwd)
shift
root=$(cd "$(dirname "$0")/.." && pwd)
cp="$build/zuvi.jar:$build/zuvi-examples.jar"
for f in "$build/zuvi.jar" "$build/zuvi-examples.jar"; do
  [ -f "$f" ] || { echo "run-main: $f is missing; build first (tools/dev.sh build)" >&2; exit 1; }
done
# Native access granted as the README says (needed from JDK 22 on, accepted by 17).
java_cmd=(java --enable-native-access=ALL-UNNAMED -cp "$cp" examples.Showcase --assets "$root/assets")
: "${SDL_AUDIODRIVER:=}"

# The library's trace lines (standard output) go to a log; the showcase's own
# messages (standard error) stay on the terminal.
log=${ZUVI_LOG:-$build/showcase.log}
if [ -n "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=x11
  echo "run-main: opening the showcase on $DISPLAY (trace lines in $log)"
  exec "${java_cmd[@]}" "$@" >"$log"
fi

shot=${ZUVI_SHOT:-$build/showcase.png}
seconds=${ZUVI_SECONDS:-4}
# The showcase writes a .png itself (savePNG); other names get a BMP converted by ImageMagick.
case "$shot" in
  *.png) bmp=$shot ;;
  *) bmp="${shot%.*}.bmp" ;;
esac
# Headless: no sound card either; SDL's dummy audio driver still runs the callback.
[ -n "$SDL_AUDIODRIVER" ] || export SDL_AUDIODRIVER=dummy

. "$(dirname "$0")/xvfb.sh"
trap xvfb_stop EXIT
if command -v Xvfb >/dev/null 2>&1; then
  if ! xvfb_start 640x480x24; then echo "run-main: Xvfb did not start" >&2; exit 1; fi
  export SDL_VIDEODRIVER=x11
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
