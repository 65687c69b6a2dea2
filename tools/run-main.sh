#!/usr/bin/env bash
# Runs the main example program against a build.
# usage: run-main.sh BUILD_DIR [ARGS...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
: "${SDL_VIDEODRIVER:=dummy}"
: "${SDL_AUDIODRIVER:=dummy}"
export SDL_VIDEODRIVER SDL_AUDIODRIVER
exec java -Dzuvi.library.path="$build/libzuvi.so" -cp "$build/zuvi.jar:$build/zuvi-examples.jar" \
  examples.Hello "$@"
