#!/usr/bin/env bash
# Makes zuvi.jar: the classes, the manifest, for each platform its libzuvi.so with
# its SHA-256 under sdl/core/native/PLATFORM/ (where NativeLoader looks for it), and with
# --fonts DIR the shipped bitmap fonts (DIR/*.bmp and DejaVu's licence) beside
# sdl/ext/sfont/Font.class (where Font.loadShipped looks for them).
# usage: assemble-jar.sh JAR_TOOL CLASSES_JAR MANIFEST OUT_JAR [--fonts DIR] PLATFORM=LIBRARY...
set -euo pipefail
jar=$1 classes=$2 manifest=$3 out=$4
shift 4
fonts=""
if [ "${1:-}" = --fonts ]; then fonts=$2; shift 2; fi
[ $# -gt 0 ] || { echo "assemble-jar: no PLATFORM=LIBRARY given" >&2; exit 2; }
stage=$(mktemp -d "${out}.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
(cd "$stage" && "$jar" --extract --file "$classes")
rm -rf "$stage/META-INF"
# The class path's form of the module's "provides" (sdl.event.EventDecoder).
mkdir -p "$stage/META-INF/services"
echo sdl.joystick.JoystickEventDecoder >"$stage/META-INF/services/sdl.event.EventDecoder"
for pair in "$@"; do
  platform=${pair%%=*} lib=${pair#*=}
  native="$stage/sdl/core/native/$platform"
  mkdir -p "$native"
  cp "$lib" "$native/libzuvi.so"
  sha256sum "$native/libzuvi.so" | cut -d' ' -f1 >"$native/libzuvi.so.sha256"
done
if [ -n "$fonts" ]; then
  cp "$fonts"/*.bmp "$fonts/LICENSE-DejaVu.txt" "$stage/sdl/ext/sfont/"
fi
rm -f "$out.tmp"
"$jar" --create --file "$out.tmp" --manifest "$manifest" -C "$stage" .
mv -f "$out.tmp" "$out"
