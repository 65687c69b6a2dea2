#!/usr/bin/env bash
# The README's first program must compile and run as shown: takes its first
# ```java block and the ```text block after it, runs the program the way the
# README says (java -cp zuvi.jar Hello.java, jar alone, dummy video), and
# compares what it prints with the text block byte for byte. Fails on any warning
# the VM prints. ZUVI_JAVA names another java (a newer JDK, the 32-bit VM);
# ZUVI_JAVA_MODE=module runs the program with the jar on the module path,
# ZUVI_JAVA_MODE=jar as an executable jar (Enable-Native-Access in its manifest), and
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
program=(Hello.java)
case ${ZUVI_JAVA_MODE:-classpath} in
  module) where=(--module-path zuvi.jar --add-modules zuvi) ;;
  jar)
    # An executable jar of the program, zuvi.jar beside it, native access in its manifest.
    jdkbin=$(dirname "$(readlink -f "$(command -v "$java")")")
    mkdir classes
    "$jdkbin/javac" -d classes -cp zuvi.jar Hello.java
    printf 'Main-Class: Hello\nClass-Path: zuvi.jar\nEnable-Native-Access: ALL-UNNAMED\n' >manifest.txt
    "$jdkbin/jar" --create --file hello.jar --manifest manifest.txt -C classes .
    where=(-jar)
    program=(hello.jar)
    ;;
  *) where=(-cp zuvi.jar) ;;
esac
echo "readme-example: $java ${options[*]} ${where[*]} ${program[*]}"
env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache" \
  "$java" "${options[@]}" "${where[@]}" "${program[@]}" >actual.txt 2>stderr.txt </dev/null || {
  echo "readme-example: the program failed"; cat stderr.txt; exit 1; }
if grep -q 'WARNING' stderr.txt; then
  echo "readme-example: the VM warned:"; cat stderr.txt; exit 1
fi
if ! diff -u expected.txt actual.txt; then
  echo "readme-example: the output differs from the README's"
  exit 1
fi
echo "readme-example: output as shown"
