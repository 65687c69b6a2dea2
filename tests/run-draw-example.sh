#!/usr/bin/env bash
# Runs the Draw example on the dummy driver and checks the BMP it saved with
# ImageMagick: size, the red square, the sprite's green centre, and the
# background where the sprite's key colour was.
# usage: run-draw-example.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mktemp --suffix=.bmp)
trap 'rm -f "$out"' EXIT
SDL_VIDEODRIVER=dummy java -Dzuvi.library.path="$build/libzuvi.so" \
  -cp "$build/zuvi.jar:$build/zuvi-examples.jar" examples.Draw "$out" </dev/null
px() { convert "$out" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
check() {
  local got
  got=$(px "$1" "$2")
  if [ "$got" != "$3" ]; then echo "pixel ($1,$2): $got, expected $3" >&2; exit 1; fi
}
[ "$(identify -format '%w %h' "$out")" = "320 240" ] || { echo "wrong size" >&2; exit 1; }
check 10 10 255,0,0
check 109 109 255,0,0
check 110 110 16,24,48
check 160 110 0,255,0
check 151 101 16,24,48
echo "Zuvi: the saved picture shows what was drawn"
