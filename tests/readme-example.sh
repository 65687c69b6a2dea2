#!/usr/bin/env bash
# The README's first program must compile and run as shown: takes its first
# ```java block and the ```text block after it, runs the program the way the
# README says (java -cp zuvi.jar Hello.java, jar alone, dummy video), and
# compares what it prints with the text block byte for byte.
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
env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache" \
  java -cp zuvi.jar Hello.java >actual.txt 2>stderr.txt </dev/null || {
  echo "readme-example: the program failed"; cat stderr.txt; exit 1; }
if ! diff -u expected.txt actual.txt; then
  echo "readme-example: the output differs from the README's"
  exit 1
fi
echo "readme-example: output as shown"
