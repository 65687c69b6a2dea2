#!/usr/bin/env bash
# The Java_* symbols that libzuvi.so exports must equal the native methods
# that the Java classes declare (as listed by the headers javac -h made).
# usage: check-exports.sh LIBZUVI JNI_HEADER_DIR
set -euo pipefail
lib=$1
headers=$2
symbols=$(nm -D --defined-only "$lib" | awk '{print $3}')
exported=$(printf '%s\n' "$symbols" | grep '^Java_' | sort -u || true)
declared=$(grep -ho 'JNICALL Java_[A-Za-z0-9_]*' "$headers"/*.h | awk '{print $2}' | sort -u)
ne=$(printf '%s\n' "$exported" | grep -c . || true)
nd=$(printf '%s\n' "$declared" | grep -c . || true)
echo "exported Java_ functions: $ne"
echo "declared native methods:  $nd"
status=0
missing=$(comm -13 <(printf '%s\n' "$exported") <(printf '%s\n' "$declared"))
extra=$(comm -23 <(printf '%s\n' "$exported") <(printf '%s\n' "$declared"))
if [ -n "$missing" ]; then echo "declared but not exported:"; echo "$missing"; status=1; fi
if [ -n "$extra" ]; then echo "exported but not declared:"; echo "$extra"; status=1; fi
for hook in JNI_OnLoad JNI_OnUnload; do
  grep -qx "$hook" <<<"$symbols" || { echo "missing $hook"; status=1; }
done
# Besides the natives: the JNI hooks, the entry points for native tools and
# those the test library uses, and SDL's three error functions, whose text the
# library keeps per thread (docs/ARCHITECTURE.md), nothing else.
allowed='^(JNI_OnLoad|JNI_OnUnload|Utils_GetEnv|zuviRegistryLiveCount|zuviRegistryAdopt|zuviRegistryDisown|zuviRegistryGet|zuviRegistryMarkCallbackThread|SDL_SetError|SDL_GetError|SDL_ClearError)$'
others=$(printf '%s\n' "$symbols" | grep -v '^Java_' | grep -Ev "$allowed" | grep . || true)
if [ -n "$others" ]; then echo "exported but not an entry point:"; echo "$others"; status=1; fi
[ $status -eq 0 ] && echo "export check passed"
exit $status
