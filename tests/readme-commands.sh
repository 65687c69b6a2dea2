#!/usr/bin/env bash
# Every developer command the README shows exists and runs, in a quick form:
# a README line naming "tools/dev.sh WORD" needs an arm for WORD in
# tools/dev.sh, and each arm is run here against the given build directory.
# (The README's other commands have tests of their own: example:readme,
# example:showcase, install-check, the examples' and programs' tests.)
# usage: readme-commands.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
root=$1
build=$2
status=0
fail() { echo "readme-commands: $*"; status=1; }

words=$(grep -o 'tools/dev\.sh [a-z][a-z-]*' "$root/README.md" | awk '{print $2}' | sort -u)
[ -n "$words" ] || fail "the README shows no tools/dev.sh command"
for w in $words; do
  grep -Eq "^  $w\)" "$root/tools/dev.sh" || fail "the README shows 'tools/dev.sh $w', which tools/dev.sh does not have"
done

export ZUVI_BUILD_DIR=$build
run() {
  local name=$1 pattern=$2
  shift 2
  local out
  out=$("$@" 2>&1)
  local rc=$?
  if [ $rc -ne 0 ] || ! grep -Eq "$pattern" <<<"$out"; then
    fail "'$name' (exit $rc) did not print /$pattern/:"
    printf '%s\n' "$out" | tail -20
  else
    echo "readme-commands: $name ok"
  fi
}
for w in $words; do
  case "$w" in
    build) run "tools/dev.sh build" '' bash "$root/tools/dev.sh" build ;;
    test) run "tools/dev.sh test -R export-check" 'tests passed' bash "$root/tools/dev.sh" test -R '^export-check$' ;;
    fuzz) run "tools/dev.sh fuzz 3 300" 'JNI warnings 0, exit status 0' bash "$root/tools/dev.sh" fuzz 3 300 ;;
    bench) run "tools/dev.sh bench (quick)" 'handle lookup' \
      bash "$root/tools/dev.sh" bench --no-build --quick --rounds 1 --build "$build" ;;
    run) run "tools/dev.sh run (headless)" 'Showcase screenshot: ' \
      env -u DISPLAY ZUVI_SECONDS=1 ZUVI_SHOT="$build/readme-commands/showcase.png" SDL_AUDIODRIVER=dummy \
      bash "$root/tools/dev.sh" run ;;
    install-maven) rm -rf "$build/readme-commands/maven"
      run "tools/dev.sh install-maven DIR" 'installed in ' \
      bash "$root/tools/dev.sh" install-maven "$build/readme-commands/maven"
      # The Maven and Gradle section as written, from a new user's empty home directory.
      run "the README's Maven and Gradle section" 'commands ran as shown' \
      bash "$root/tests/readme-maven.sh" "$root" "$build" ;;
    *) fail "no quick form for 'tools/dev.sh $w': add one to this test" ;;
  esac
done
exit $status
