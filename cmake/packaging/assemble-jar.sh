#!/usr/bin/env bash
# Makes zuvi.jar: the classes, the manifest, and for each platform its libzuvi.so with
# its SHA-256 under sdl/core/native/PLATFORM/ (where NativeLoader looks for it).
# usage: assemble-jar.sh JAR_TOOL CLASSES_JAR MANIFEST OUT_JAR PLATFORM=LIBRARY...
set -euo pipefail
jar=$1 classes=$2 manifest=$3 out=$4
shift 4
[ $# -gt 0 ] || { echo "assemble-jar: no PLATFORM=LIBRARY given" >&2; exit 2; }
stage=$(mktemp -d "${out}.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
(cd "$stage" && "$jar" --extract --file "$classes")
rm -rf "$stage/META-INF"
for pair in "$@"; do
  platform=${pair%%=*} lib=${pair#*=}
  native="$stage/sdl/core/native/$platform"
  mkdir -p "$native"
  cp "$lib" "$native/libzuvi.so"
  sha256sum "$native/libzuvi.so" | cut -d' ' -f1 >"$native/libzuvi.so.sha256"
done
rm -f "$out.tmp"
"$jar" --create --file "$out.tmp" --manifest "$manifest" -C "$stage" .
mv -f "$out.tmp" "$out"
