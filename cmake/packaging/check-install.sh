#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks that the jars, the library, the user
# programs and the fonts land in their usual places, and that the installed jar carries the
# library and its manifest.
# usage: check-install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(grep -m1 '^CMAKE_INSTALL_LIBDIR:' "$build/CMakeCache.txt" | cut -d= -f2)
status=0
for f in share/java/zuvi.jar share/java/zuvi-sources.jar share/java/zuvi-javadoc.jar \
         "${libdir:-lib}/jni/libzuvi.so" bin/ZEdovOvevaz bin/zuvi-mkfont share/zuvi/fonts/sans24.bmp; do
  if [ -e "$prefix/$f" ]; then echo "installed $f"; else echo "MISSING $f"; status=1; fi
done
for f in "$prefix"/bin/*; do
  case $(basename "$f") in ZEdovOvevaz|zuvi-mkfont) ;; *) echo "UNEXPECTED bin/$(basename "$f")"; status=1 ;; esac
done
listing=$(jar tf "$prefix/share/java/zuvi.jar")
grep -q 'sdl/core/native/linux-[a-z0-9_]*/libzuvi.so$' <<<"$listing" || { echo "jar lacks libzuvi.so"; status=1; }
(cd "$prefix" && jar xf share/java/zuvi.jar META-INF/MANIFEST.MF)
manifest=$(tr -d '\r' <"$prefix/META-INF/MANIFEST.MF")
for line in "Automatic-Module-Name: zuvi" "Implementation-Version: $version" "Enable-Native-Access: ALL-UNNAMED"; do
  grep -qx "$line" <<<"$manifest" || { echo "manifest lacks '$line'"; status=1; }
done
docs=$(jar tf "$prefix/share/java/zuvi-javadoc.jar")
grep -qE "(zuvi/)?sdl/core/NativeLoader.html" <<<"$docs" || { echo "javadoc jar lacks NativeLoader"; status=1; }
sources=$(jar tf "$prefix/share/java/zuvi-sources.jar")
grep -q 'sdl/core/NativeLoader.java' <<<"$sources" || { echo "sources jar lacks NativeLoader"; status=1; }
[ $status -eq 0 ] && echo "install check passed"
exit $status
