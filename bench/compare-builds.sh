#!/usr/bin/env bash
# Measures the hot natives of this tree against those of another revision, in
# one process, interleaved (bench/native/zuvi-bench-builds.c): what a change
# costs or saves, under the same load. usage:
#   bench/compare-builds.sh REV [--build DIR]
# REV is any git revision; it is built in Release mode in a temporary worktree
# (ZUVI_BENCH_JOBS compile jobs, all processors by default).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUVI_BENCH_BUILD_DIR:-$root/build-bench}
[ $# -ge 1 ] || { echo "usage: bench/compare-builds.sh REV [--build DIR]" >&2; exit 2; }
rev=$1
shift
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    *) echo "usage: bench/compare-builds.sh REV [--build DIR]" >&2; exit 2 ;;
  esac
done
jobs=${ZUVI_BENCH_JOBS:-$(nproc 2>/dev/null || echo 2)}
commit=$(git -C "$root" rev-parse --verify --quiet "$rev^{commit}") || { echo "compare-builds: no revision $rev" >&2; exit 2; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target zuvi zuvi-bench-builds >/dev/null || exit 1

other=$(mktemp -d)
cleanup() {
  git -C "$root" worktree remove --force "$other/src" >/dev/null 2>&1
  rm -rf "$other"
}
trap cleanup EXIT
git -C "$root" worktree add --detach "$other/src" "$commit" >/dev/null 2>&1 || { echo "compare-builds: cannot check out $rev" >&2; exit 1; }
cmake -S "$other/src" -B "$other/build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$other/build" -j "$jobs" --target zuvi >/dev/null || exit 1

echo "compare-builds: $rev ($(git -C "$root" log -1 --format=%h "$commit")) against this tree ($(git -C "$root" describe --always --dirty))"
# Trace text goes to /dev/null, as in bench/run.sh.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/zuvi-bench-builds" --font "$root/assets/fonts/sans24.bmp" "$other/build/libzuvi.so" "$build/libzuvi.so" \
  2>&1 >/dev/null | sed -e "s#$other/build/libzuvi.so#$rev#" -e "s#$build/libzuvi.so#this tree#"
