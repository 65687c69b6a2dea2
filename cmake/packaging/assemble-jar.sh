#!/usr/bin/env bash
# Makes zuvi.jar: the classes, the manifest, and libzuvi.so with its SHA-256
# under sdl/core/native/PLATFORM/ (where NativeLoader looks for it).
# usage: assemble-jar.sh JAR_TOOL CLASSES_JAR LIBRARY MANIFEST OUT_JAR PLATFORM
set -euo pipefail
jar=$1 classes=$2 lib=$3 manifest=$4 out=$5 platform=$6
stage=$(mktemp -d "${out}.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
(cd "$stage" && "$jar" --extract --file "$classes")
rm -rf "$stage/META-INF"
native="$stage/sdl/core/native/$platform"
mkdir -p "$native"
cp "$lib" "$native/libzuvi.so"
sha256sum "$native/libzuvi.so" | cut -d' ' -f1 >"$native/libzuvi.so.sha256"
rm -f "$out.tmp"
"$jar" --create --file "$out.tmp" --manifest "$manifest" -C "$stage" .
mv -f "$out.tmp" "$out"
