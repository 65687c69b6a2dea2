#!/usr/bin/env bash
# The module exports every package the jar holds, and a program on the module path reaches
# each of them: the packages are read from zuvi.jar itself (a new package is checked without
# editing this test), compared with what the module descriptor exports, and a generated
# module that `requires zuvi` names one public type of every package, compiles with javac on
# the module path and initialises each of those types when run (loading the library).
# usage: module-path-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
jar=$build/zuvi.jar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "module-path-check: $*"; status=1; }

packages=$(unzip -Z1 "$jar" | grep '\.class$' | grep -v '^module-info\.class$' | grep '/' \
  | sed 's#/[^/]*$##; s#/#.#g' | sort -u)
[ -n "$packages" ] || { echo "module-path-check: no classes in $jar"; exit 1; }
exports=$(jar --describe-module --file "$jar" | awk '$1 == "exports" {print $2}' | sort -u)
missing=$(comm -23 <(echo "$packages") <(echo "$exports"))
[ -z "$missing" ] || fail "packages in the jar the module does not export: $(echo $missing)"
extra=$(comm -13 <(echo "$packages") <(echo "$exports"))
[ -z "$extra" ] || fail "the module exports packages the jar lacks: $(echo $extra)"

# One public top-level type per package (javap reads the access flags).
tops=$(unzip -Z1 "$jar" | grep '\.class$' | grep -v -e '\$' -e '^module-info' | sed 's#\.class$##; s#/#.#g')
# shellcheck disable=SC2086
publics=$(javap -cp "$jar" $tops | sed -n 's/^public .*\(class\|interface\|enum\|record\) \([A-Za-z0-9_.]*\).*/\2/p' | sort)
mkdir -p "$work/src/app" "$work/out"
{
  echo 'package app;'
  echo 'public final class Main {'
  echo '    public static void main(String[] args) throws Exception {'
  echo '        Class<?>[] types = {'
  for p in $packages; do
    t=$(grep -E "^${p//./\\.}\.[A-Za-z0-9_]+$" <<<"$publics" | head -n1 || true)
    if [ -z "$t" ]; then fail "package $p has no public type"; continue; fi
    echo "            $t.class,"
  done
  echo '        };'
  echo '        for (Class<?> t : types) {'
  echo '            Class.forName(t.getName(), true, Main.class.getClassLoader());'
  echo '            System.out.println("reached " + t.getPackageName() + " (" + t.getModule().getName() + ")");'
  echo '        }'
  echo '        // A joystick record decodes to its class through the module'"'"'s service (no package cycle).'
  echo '        int[] axis = new int[sdl.event.EventQueue.RECORD_INTS];'
  echo '        axis[0] = sdl.event.SDLEvent.SDL_JOYAXISMOTION;'
  echo '        System.out.println("decoded " + sdl.event.SDLEvent.fromRecord(axis, 0).getClass().getName());'
  echo '    }'
  echo '}'
} >"$work/src/app/Main.java"
echo 'module app { requires zuvi; }' >"$work/src/module-info.java"
if ! javac -Xlint:all -Werror --module-path "$jar" -d "$work/out" \
     "$work/src/module-info.java" "$work/src/app/Main.java" >"$work/javac.log" 2>&1; then
  cat "$work/javac.log"; fail "the program naming every package does not compile on the module path"
  exit 1
fi
out=$(cd "$work" && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache" \
  java --module-path "$jar:$work/out" -m app/app.Main 2>&1 </dev/null) || { echo "$out"; fail "the program failed"; exit 1; }
for p in $packages; do
  grep -qx "reached $p (zuvi)" <<<"$out" || fail "the program did not reach $p from the module zuvi"
done
grep -qx "decoded sdl.joystick.JoyAxisEvent" <<<"$out" || fail "a joystick record did not decode to its class: $out"
if grep -q WARNING <<<"$out"; then echo "$out"; fail "the VM warned"; fi
[ $status -eq 0 ] && echo "module-path-check: $(wc -w <<<"$packages") packages exported and reached on the module path"
exit $status
