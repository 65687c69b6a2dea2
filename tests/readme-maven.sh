#!/usr/bin/env bash
# The README's "Maven and Gradle" section, run as it is written: its first ```sh block from the
# checkout, its ```xml block as hello/pom.xml and its ```groovy block as hello/build.gradle
# beside the README's first program (hello/src/main/java/Hello.java), and the ```sh blocks after
# each from the directory that holds hello/. It runs as a new user would: an empty home
# directory (HOME, and Java's user.home for Maven and Gradle, which read the password entry
# otherwise), no display; the build directory is the given one. Each program must print the line
# the README shows for its first program.
# usage: readme-maven.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
root=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "readme-maven: $*"; exit 1; }

section=$work/section.md
awk '/^### Maven and Gradle$/ {on=1; next} on && /^#/ {exit} on {print}' "$root/README.md" >"$section"
[ -s "$section" ] || fail "the README has no '### Maven and Gradle' section"
# block KIND N: the Nth fenced block of that kind in the section (from 1)
block() { awk -v kind="$1" -v want="$2" '$0 == "```" kind {n++; on = (n == want); next}
  on && /^```$/ {exit} on {print}' "$section"; }
setup=$(block sh 1)
maven_run=$(block sh 2)
gradle_run=$(block sh 3)
[ -n "$setup" ] && [ -n "$maven_run" ] && [ -n "$gradle_run" ] || fail "the section lacks its three sh blocks"
block xml 1 >"$work/pom.xml"
block groovy 1 >"$work/build.gradle"
[ -s "$work/pom.xml" ] || fail "the section has no xml block"
[ -s "$work/build.gradle" ] || fail "the section has no groovy block"
awk '/^```java$/ && !done {on=1; next} on && /^```$/ {exit} on {print}' "$root/README.md" >"$work/Hello.java"
# The program's own line: the last of the ```text block after it.
expected=$(awk '/^```java$/ {seen=1} seen && /^```text$/ {on=1; next} on && /^```$/ {exit} on {print}' \
  "$root/README.md" | tail -n1)
[ -n "$expected" ] || fail "no output shown after the README's first program"

home=$work/home
mkdir -p "$home"
export HOME=$home MAVEN_OPTS="-Duser.home=$home" GRADLE_OPTS="-Duser.home=$home" \
  GRADLE_USER_HOME=$home/.gradle XDG_CACHE_HOME=$home/.cache ZUVI_BUILD_DIR=$build
unset DISPLAY
# A daemon would outlive the test.
mkdir -p "$GRADLE_USER_HOME" && echo 'org.gradle.daemon=false' >"$GRADLE_USER_HOME/gradle.properties"

run() {  # run NAME DIR SCRIPT
  local name=$1 dir=$2 script=$3 out
  echo "readme-maven: $name, in $dir:"
  sed 's/^/    /' <<<"$script"
  out=$(cd "$dir" && bash -e -c "$script" 2>&1 </dev/null) || { tail -n 40 <<<"$out"; fail "$name failed"; }
  printf '%s\n' "$out" >"$work/$name.log"
  if [ "$name" != setup ]; then
    grep -qxF "$expected" <<<"$out" || { tail -n 40 <<<"$out"; fail "$name did not print: $expected"; }
    if grep -E 'ERROR|Exception' <<<"$out"; then fail "$name reported an error"; fi
  fi
}
run setup "$root" "$setup"
for tool in maven gradle; do
  mkdir -p "$work/$tool/hello/src/main/java"
  cp "$work/Hello.java" "$work/$tool/hello/src/main/java/"
done
cp "$work/pom.xml" "$work/maven/hello/"
cp "$work/build.gradle" "$work/gradle/hello/"
command -v mvn >/dev/null || fail "no mvn: tools/setup.sh installs Debian's maven"
run maven "$work/maven" "$maven_run"
command -v gradle >/dev/null || fail "no gradle: tools/setup.sh installs Debian's gradle"
run gradle "$work/gradle" "$gradle_run"
echo "readme-maven: the README's Maven and Gradle commands ran as shown"
