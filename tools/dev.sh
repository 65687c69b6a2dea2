#!/usr/bin/env bash
# Zuvi's developer commands.
#   tools/dev.sh run    install what is missing, build, run the main program
#   tools/dev.sh test   install what is missing, build, run every test (on arm64 under qemu:
#                       the native suite, the first program, the showcase and the loader,
#                       handle, race and fuzz classes)
#   tools/dev.sh test --all-platforms  the same, with every Java suite on arm64 as well
#   tools/dev.sh build  build only (the x86_64 and, where tools/setup.sh installed the i386
#                       and arm64 packages, the 32-bit x86 and 64-bit ARM libraries: all go
#                       into build/zuvi.jar)
#   tools/dev.sh install-maven [REPO]  build, then install the jars and POM as
#                       org.zuvi:zuvi:VERSION into a Maven repository (default ~/.m2/repository)
#   tools/dev.sh fuzz [SEED] [CALLS]  fuzz every native (default 1, 1000000 calls)
#   tools/dev.sh bench [ARGS]  install what is missing, build in Release, print the
#                      benchmark table (ARGS go to bench/run.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUVI_BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)

# CMake's whole output goes to build/configure.log. What is shown: the project's own notes
# (the lines "-- Zuvi: ...", e.g. a platform or JDK that is skipped), CMake's warnings, and
# the whole log when the configure fails.
configure_and_build() {
  bash "$root/tools/setup.sh"
  mkdir -p "$build"
  local log="$build/configure.log"
  if ! cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${ZUVI_BUILD_TYPE:-RelWithDebInfo}" "$@" \
      >"$log" 2>&1; then
    cat "$log" >&2
    echo "dev.sh: the configure failed (its output above is in $log)" >&2
    exit 1
  fi
  grep '^-- Zuvi: ' "$log" || true
  if grep -q '^CMake \(Warning\|Deprecation Warning\)' "$log"; then
    sed -n '/^CMake \(Warning\|Deprecation Warning\)/,/^$/p' "$log" >&2
  fi
  cmake --build "$build" -j "$jobs"
}

cmd=${1:-test}
shift || true
case "$cmd" in
  build)
    configure_and_build "$@"
    ;;
  test)
    # The Java suites beyond the default ones on arm64 (label arm64-extra) take long under
    # qemu: only when asked.
    skip='sanitize|arm64-extra'
    if [ "${1:-}" = "--all-platforms" ]; then
      skip=sanitize
      shift
    fi
    configure_and_build
    cd "$build"
    if [ $# -gt 0 ]; then
      ctest --output-on-failure -j "$jobs" --timeout 900 "$@"
    else
      # The sanitizer run is a whole suite of its own: after the others, so
      # that the two never load the machine at once.
      status=0
      ctest --output-on-failure -j "$jobs" --timeout 900 -LE "$skip" || status=$?
      # Say which VMs ran the suites, and which were missing.
      x86=$(cat x86-platform.txt 2>/dev/null || echo "unknown")
      if [ "$x86" = built ]; then
        echo "dev.sh test: the Java suites also ran on the 32-bit x86 VM"
      else
        echo "dev.sh test: NO 32-bit x86 platform, the 32-bit suites did not run: $x86 (see tools/setup.sh)"
      fi
      arm64=$(cat arm64-platform.txt 2>/dev/null || echo "unknown")
      if [ "$arm64" != built ]; then
        echo "dev.sh test: NO arm64 platform, the arm64 suites did not run: $arm64 (see tools/setup.sh)"
      elif [ -x "$root/tests/arm64-run.sh" ] && ! out=$("$root/tests/arm64-run.sh" true); then
        echo "dev.sh test: the arm64 native suite ran under qemu; the other arm64 tests were SKIPPED: ${out#arm64: skipped: }"
      elif [ "$skip" = sanitize ]; then
        echo "dev.sh test: every suite also ran on the arm64 VM under qemu"
      else
        echo "dev.sh test: the arm64 suites ran under qemu (the native suite, the first program, the showcase, the loader, handle, race and fuzz classes; tools/dev.sh test --all-platforms runs every Java suite there)"
      fi
      newer=$(ctest -N -L newer-jdk)
      if grep -q 'newer-jdk:none' <<<"$newer"; then
        echo "dev.sh test: NO JDK newer than 17 under /usr/lib/jvm: the JDK 22+ subset did not run"
      else
        echo "dev.sh test: the JDK 22+ subset ran on: $(sed -n 's/.*Test *#[0-9]*: \(jdk[0-9]*\):.*/\1/p' <<<"$newer" | sort -u | tr '\n' ' ')"
      fi
      ctest --output-on-failure --timeout 3000 -L sanitize || status=$?
      exit $status
    fi
    ;;
  install-maven)
    configure_and_build
    bash "$root/cmake/packaging/install-maven.sh" "$build" "$@"
    ;;
  run)
    configure_and_build
    exec bash "$root/tools/run-main.sh" "$build" "$@"
    ;;
  fuzz)
    configure_and_build
    seed=${1:-1}
    calls=${2:-1000000}
    # Trace lines are only searched for JNI warnings; the summary comes on standard error.
    # The fuzzed strings include file names that saves write: run in a scratch directory,
    # kept (with the VM's crash log, hs_err_pid*.log) when the run fails.
    scratch=$(mktemp -d)
    cd "$scratch"
    statusfile=$(mktemp)
    warnings=$( { SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy java -Xcheck:jni \
      -Dzuvi.library.path="$build/libzuvi.so" -Dzuvi.test.build="$build" -Dzuvi.test.source="$root" \
      -cp "$build/zuvi.jar:$build/zuvi-tests.jar:/usr/share/java/junit-platform-console-standalone.jar" \
      zuvi.fuzz.JniFuzzer "$seed" "$calls" 2> >(tee "$scratch/fuzz-stderr.log" >&2); echo $? >"$statusfile"; } \
      | tee >(tail -n 2000 >"$scratch/fuzz-stdout-tail.log") | grep -c 'in native method' || true)
    status=$(cat "$statusfile")
    rm -f "$statusfile"
    cd "$root"
    echo "fuzz: seed $seed, $calls calls: JNI warnings $warnings, exit status $status"
    if [ "$status" -eq 0 ] && [ "$warnings" -eq 0 ]; then
      rm -rf "$scratch"
      exit 0
    fi
    kept="$build/fuzz-failures/seed-$seed-$(date +%Y%m%d-%H%M%S)"
    mkdir -p "$(dirname "$kept")"
    mv "$scratch" "$kept"
    echo "fuzz: FAILED with seed $seed; the crash log, standard error and the last output lines are in $kept" >&2
    echo "fuzz: replay with: tools/dev.sh fuzz $seed $calls (add -Dzuvi.fuzz.trace=true to the java line to see each call)" >&2
    exit 1
    ;;
  bench)
    bash "$root/tools/setup.sh"
    exec bash "$root/bench/run.sh" "$@"
    ;;
  *)
    echo "usage: tools/dev.sh run|test|build|fuzz|bench|install-maven" >&2
    exit 2
    ;;
esac
