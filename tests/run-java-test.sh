#!/usr/bin/env bash
# Runs one JUnit class under -Xcheck:jni; fails on a test failure or on any
# JNI or native-access warning in the output. With --xvfb, runs on a private X
# server; with --vm, on that java (another JDK, or the 32-bit VM) instead of the
# one on the path. Native access is granted as the README tells programs to.
# usage: run-java-test.sh [--vm JAVA] [--xvfb] BUILD_DIR CLASS
set -uo pipefail
xvfb=0
vm=java
while [ $# -gt 2 ]; do
  case $1 in
    --xvfb) xvfb=1; shift ;;
    --vm) vm=$2; shift 2 ;;
    *) break ;;
  esac
done
build=$(cd "$1" && pwd)
cls=$2
here=$(cd "$(dirname "$0")" && pwd)

. "$(dirname "$here")/tools/xvfb.sh"
trap xvfb_stop EXIT
if [ $xvfb -eq 1 ]; then
  if ! xvfb_start 1024x768x24; then echo "run-java-test: Xvfb did not start" >&2; exit 1; fi
  export SDL_VIDEODRIVER=x11
fi

# A sanitizer build: the JVM is not instrumented, so the runtimes are preloaded;
# the JVM itself uses SIGSEGV, which ASan must leave alone.
if grep -q '^ZUVI_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  export LD_PRELOAD="$(gcc -print-file-name=libasan.so) $(gcc -print-file-name=libubsan.so)"
  export ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
fi

log=$(mktemp)
"$vm" -Xcheck:jni -Xss8m --enable-native-access=ALL-UNNAMED \
  -Dzuvi.library.path="$build/libzuvi.so" \
  -Dzuvi.test.build="$build" \
  -Dzuvi.test.source="$(dirname "$here")" \
  -Djava.library.path="$build" \
  -cp "$build/zuvi.jar:$build/zuvi-tests.jar:/usr/share/java/junit-platform-console-standalone.jar" \
  org.junit.platform.console.ConsoleLauncher \
  --disable-banner --disable-ansi-colors --fail-if-no-tests --details=tree \
  --select-class "$cls" </dev/null 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if grep -qE 'ERROR: AddressSanitizer|runtime error:' "$log"; then
  echo "run-java-test: sanitizer report in the output of $cls" >&2
  rc=1
fi
if grep -qE 'WARNING in native method|FATAL ERROR in native method|JNI warning' "$log"; then
  echo "run-java-test: JNI warning in the output of $cls" >&2
  rc=1
fi
if grep -qE 'WARNING: A restricted method|WARNING: .*--enable-native-access|WARNING: Restricted methods' "$log"; then
  echo "run-java-test: native-access warning in the output of $cls" >&2
  rc=1
fi
rm -f "$log"
exit $rc
