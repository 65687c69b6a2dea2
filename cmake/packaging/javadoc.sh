#!/usr/bin/env bash
# Builds the Javadoc of the public API and keeps javadoc's output in a log;
# with --check LOG, fails when that log holds a warning or an error.
# usage: javadoc.sh JAVADOC SOURCE_DIR OUT_DIR LOG VERSION
#        javadoc.sh --check LOG
set -uo pipefail
if [ "${1:-}" = "--check" ]; then
  log=$2
  if [ ! -f "$log" ]; then echo "no javadoc log at $log (build first)"; exit 1; fi
  if grep -E ': (warning|error)|^javadoc: exit status' "$log"; then
    echo "javadoc-check: the public API's Javadoc has the warnings above"
    exit 1
  fi
  echo "javadoc-check: no warnings"
  exit 0
fi
javadoc=$1 src=$2 out=$3 log=$4 version=$5
packages=$(cd "$src" && find . -name '*.java' ! -name module-info.java -printf '%h\n' | sed 's|^\./||; s|/|.|g' | sort -u)
# shellcheck disable=SC2086
"$javadoc" -quiet -Xdoclint:all -protected --release 17 -encoding UTF-8 -docencoding UTF-8 \
  -doctitle "Zuvi $version" -windowtitle "Zuvi $version" \
  -sourcepath "$src" -d "$out" $packages >"$log" 2>&1
rc=$?
cat "$log"
# A Javadoc problem must not stop the build; the javadoc-check test reports it.
[ $rc -eq 0 ] || echo "javadoc: exit status $rc" >>"$log"
mkdir -p "$out"
exit 0
