#!/usr/bin/env bash
# The README's first program must compile and run as shown: takes its first
# ```java block and the ```text block after it, runs the program the way the
# README says (java -cp zuvi.jar Hello.java, jar alone, dummy video), and
# compares what it prints with the text block byte for byte. Fails on any warning
# the VM prints. ZUVI_JAVA names another java (a newer JDK, the 32-bit VM);
# ZUVI_JAVA_MODE=module runs the program with the jar on the module path, and
# ZUVI_JAVA_OPTIONS adds options (as the README's lines for JDK 22 and later say).
# usage: readme-example.sh BUILD_DIR README
set -euo pipefail
build=$(cd "$1" && pwd)
readme=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^```java$/ && !done {on=1; next} on && /^```$/ {exit} on {print}' "$readme" >"$work/Hello.java"
awk '/^```java$/ {seen=1} seen && /^```text$/ && !done {on=1; next} on && /^```$/ {exit} on {print}' \
  "$readme" >"$work/expected.txt"
[ -s "$work/Hello.java" ] || { echo "readme-example: no java block in $readme"; exit 1; }
[ -s "$work/expected.txt" ] || { echo "readme-example: no text block after the java block"; exit 1; }
lines=$(wc -l <"$work/Hello.java")
echo "readme-example: $lines lines of Java"
cp "$build/zuvi.jar" "$work/"
cd "$work"
java=${ZUVI_JAVA:-java}
read -r -a options <<<"${ZUVI_JAVA_OPTIONS:-}"
if [ "${ZUVI_JAVA_MODE:-classpath}" = module ]; then
  where=(--module-path zuvi.jar --add-modules zuvi)
else
  where=(-cp zuvi.jar)
fi
echo "readme-example: $java ${options[*]} ${where[*]} Hello.java"
env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache" \
  "$java" "${options[@]}" "${where[@]}" Hello.java >actual.txt 2>stderr.txt </dev/null || {
  echo "readme-example: the program failed"; cat stderr.txt; exit 1; }
if grep -q 'WARNING' stderr.txt; then
  echo "readme-example: the VM warned:"; cat stderr.txt; exit 1
fi
if ! diff -u expected.txt actual.txt; then
  echo "readme-example: the output differs from the README's"
  exit 1
fi
echo "readme-example: output as shown"
