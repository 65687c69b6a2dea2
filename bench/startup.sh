#!/usr/bin/env bash
# Start-up cost of loading the library from the jar alone against naming the
# library with -Dzuvi.library.path, side by side in interleaved rounds. Each
# round starts three VMs: the library path; the jar with a warm extraction
# cache (the copy found again by its hash); the jar with an empty cache (the
# copy written). Prints the medians of the time NativeLoader.load() takes and
# of the whole VM's wall time, and the warm jar's difference to the library
# path (the goal: within 20 ms).
# usage: bench/startup.sh [--rounds N] [BUILD_DIR]
set -euo pipefail
rounds=15
if [ "${1:-}" = "--rounds" ]; then rounds=$2; shift 2; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/StartupProbe.java" <<'EOF'
public class StartupProbe {
    public static void main(String[] a) {
        long t0 = System.nanoTime();
        sdl.core.NativeLoader.load();
        long t1 = System.nanoTime();
        System.err.println("load-us " + (t1 - t0) / 1000);
    }
}
EOF
javac -cp "$build/zuvi.jar" -d "$work" "$work/StartupProbe.java"

# One VM: prints "LOAD_US WALL_US".
run() {
  local t0 t1 load
  t0=$(date +%s%N)
  load=$(java -Xshare:auto -cp "$build/zuvi.jar:$work" "$@" StartupProbe 2>&1 >/dev/null | sed -n 's/^load-us //p')
  t1=$(date +%s%N)
  echo "$load $(( (t1 - t0) / 1000 ))"
}

java -cp "$build/zuvi.jar:$work" -Dzuvi.cache.dir="$work/warm" StartupProbe >/dev/null 2>&1  # fills the warm cache
: >"$work/path" ; : >"$work/warm.txt" ; : >"$work/cold"
for ((i = 0; i < rounds; i++)); do
  run -Dzuvi.library.path="$build/libzuvi.so" >>"$work/path"
  run -Dzuvi.cache.dir="$work/warm" >>"$work/warm.txt"
  run -Dzuvi.cache.dir="$work/cold-$i" >>"$work/cold"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2)}'; }
col() { awk -v c="$2" '{print $c}' "$1" | median; }
lp=$(col "$work/path" 1); lw=$(col "$work/warm.txt" 1); lc=$(col "$work/cold" 1)
wp=$(col "$work/path" 2); ww=$(col "$work/warm.txt" 2); wc=$(col "$work/cold" 2)
printf 'start-up over %d interleaved rounds (medians)\n' "$rounds"
printf '%-34s %10s %10s\n' "" "load() ms" "VM ms"
printf '%-34s %10.1f %10.1f\n' "-Dzuvi.library.path" "$(bc -l <<<"$lp/1000")" "$(bc -l <<<"$wp/1000")"
printf '%-34s %10.1f %10.1f\n' "jar, copy found again by hash" "$(bc -l <<<"$lw/1000")" "$(bc -l <<<"$ww/1000")"
printf '%-34s %10.1f %10.1f\n' "jar, empty cache (copy written)" "$(bc -l <<<"$lc/1000")" "$(bc -l <<<"$wc/1000")"
printf 'jar (found again) minus library path: load() %+.1f ms, VM %+.1f ms (goal: within 20 ms)\n' \
  "$(bc -l <<<"($lw-$lp)/1000")" "$(bc -l <<<"($ww-$wp)/1000")"
printf 'machine load at the end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
