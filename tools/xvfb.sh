# Sourced by the scripts that need a private X server (tests, benchmarks, the
# headless showcase).
#
# xvfb_start [SCREEN]  starts Xvfb (default screen 1024x768x24); on success
#                      sets xvfb_pid and exports DISPLAY, else returns 1.
# xvfb_stop            ends it (call it from the caller's EXIT trap).
#
# Xvfb's own -displayfd choice races when several servers start at once, so a
# random display is tried, and it is ours only when its lock file names our
# server. -noreset: a server that resets when its last client leaves refuses
# clients for a moment, which the readiness probe would cause.

xvfb_pid=""

xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  xvfb_pid=""
}

xvfb_try() {
  local dnum=$((RANDOM % 30000 + 1000))
  Xvfb ":$dnum" -screen 0 "$1" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    if [ "$( { tr -d ' ' <"/tmp/.X$dnum-lock"; } 2>/dev/null)" = "$xvfb_pid" ] &&
       xdpyinfo -display ":$dnum" >/dev/null 2>&1; then
      export DISPLAY=":$dnum"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

xvfb_start() {
  local screen=${1:-1024x768x24}
  RANDOM=$$
  for _ in 1 2 3 4 5 6 7 8; do
    xvfb_try "$screen" && return 0
    xvfb_stop
  done
  return 1
}
