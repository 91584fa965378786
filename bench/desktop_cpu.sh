#!/bin/bash
# CPU use of the desktop program under a virtual X server: at the title
# screen's key wait, and during the wave animation of the double-slit
# demonstration. Reads utime + stime of the process from /proc/PID/stat.
#
#   bench/desktop_cpu.sh [BUILD_DIR]      (default: build)
set -u
if [ "${1:-}" = --in-x ]; then
  BIN=$2
else
  BUILD=${1:-${QM_BUILD_DIR:-build}}
  BIN="$BUILD/quantamirage"
  [ -x "$BIN" ] || {
    echo "no $BIN: build the quantamirage target first" >&2
    exit 2
  }
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || {
      echo "$tool is needed" >&2
      exit 2
    }
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-x "$(realpath "$BIN")"
fi

TICK=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now_ns() { date +%s%N; }

# measure PID SECONDS: CPU use of the process over the next SECONDS, in %.
measure() {
  local pid=$1 secs=$2 c0 c1 t0 t1
  c0=$(cpu_ticks "$pid")
  t0=$(now_ns)
  sleep "$secs"
  c1=$(cpu_ticks "$pid")
  t1=$(now_ns)
  awk -v c=$((c1 - c0)) -v hz="$TICK" -v ns=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * c / hz / (ns / 1e9) }'
}

cd "$(mktemp -d)" || exit 1
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$BIN" --scale 1 >/dev/null 2>&1 &
PID=$!
trap 'kill $PID 2>/dev/null; rm -rf "$PWD"' EXIT
WIN=
for ((i = 0; i < 200; i++)); do
  WIN=$(xdotool search --pid "$PID" --name '^QUANTAMIRAGE$' 2>/dev/null | head -1)
  [ -n "$WIN" ] && break
  sleep 0.05
done
[ -n "$WIN" ] || {
  echo "no window" >&2
  exit 1
}
xdotool windowfocus --sync "$WIN" 2>/dev/null
sleep 1  # start-up done: the title screen waits for Enter

echo "desktop CPU at key wait: $(measure "$PID" 5) %"

# Through the introduction and the menus to the wave demonstration, whose
# right-arrow steps are animations without key waits in between.
xdotool key --delay 100 Return Return a 1 Return Return
sleep 1
xdotool key Right
echo "desktop CPU during an animation: $(measure "$PID" 2) % (2 s of the laser beam's growth)"
