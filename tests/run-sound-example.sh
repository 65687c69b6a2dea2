#!/usr/bin/env bash
# Plays a WAV file with the Sound example on SDL's disk audio driver and checks
# that the sound reached the device: the bytes the driver wrote, less the
# silent buffers around them, are as many as the example says it played.
# usage: run-sound-example.sh BUILD_DIR FILE.wav
set -euo pipefail
build=$(cd "$1" && pwd)
wav=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
log=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" SDL_DISKAUDIODELAY=0 \
  java -Xcheck:jni -Dzuvi.library.path="$build/libzuvi.so" -cp "$build/zuvi.jar:$build/zuvi-examples.jar" \
  examples.Sound "$wav" </dev/null 2>&1)
echo "$log"
if grep -q "in native method" <<<"$log"; then echo "JNI warning" >&2; exit 1; fi
played=$(sed -n 's/^Zuvi: played \([0-9]*\) bytes.*/\1/p' <<<"$log")
[ -n "$played" ] || { echo "the example did not report playing" >&2; exit 1; }
# Offsets of the first and last non-zero bytes of the file.
read -r first last < <(od -An -v -tu1 -w1 "$out" | awk '$1 != 0 { if (!f) f = NR; l = NR } END { print f + 0, l + 0 }')
heard=$(( last - first + 1 ))
if [ "$first" -eq 0 ] || [ "$heard" -gt "$played" ] || [ "$heard" -lt $(( played - 4096 )) ]; then
  echo "the device heard $heard non-silent bytes, the example played $played" >&2
  exit 1
fi
echo "Zuvi: the device heard $heard of $played bytes"
