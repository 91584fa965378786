#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU use of the desktop program under a virtual X server: at the title
# screen's key wait, and during the wave animation of the double-slit
# demonstration, at scale 1 and at the default scale; while the photon lab
# streams photons, at the default scale; and of a bare SDL2 loop
# that presents a full frame 60 times a second at the default window size
# (qm_desktop_bench --bare-loop, beside BIN or QM_DESKTOP_BENCH). Reads the CPU time of all the process's threads from
# /proc/PID/task/*/schedstat (in ns; utime + stime from /proc/PID/stat, in
# clock ticks, where there is no schedstat), and at the end the process's
# peak resident memory (VmHWM) from /proc/PID/status.
#
#   bench/desktop_cpu.sh [BUILD_DIR]      (default: build)
#   CPU_WAIT_SECONDS (default 5): how long the key wait is measured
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
# threads PID: "TID NS" for each thread of the process, its CPU time so far.
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    [ -r "$t/schedstat" ] && echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null)"
  done
}
now_ns() { date +%s%N; }

# measure PID SECONDS: CPU use of the process over the next SECONDS, in %.
# Each thread counts with what it used in that time; one that ends meanwhile
# is not counted.
measure() {
  local pid=$1 secs=$2 t0 t1
  if [ ! -r "/proc/$pid/schedstat" ]; then
    local c0 c1
    c0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    t0=$(now_ns)
    sleep "$secs"
    c1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    t1=$(now_ns)
    awk -v c=$((c1 - c0)) -v hz="$TICK" -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / hz / (ns / 1e9) }'
    return
  fi
  threads "$pid" >"$TMPF.0"
  t0=$(now_ns)
  sleep "$secs"
  threads "$pid" >"$TMPF.1"
  t1=$(now_ns)
  awk -v ns=$((t1 - t0)) 'FNR == NR { before[$1] = $2; next }
    { used += $2 - ($1 in before ? before[$1] : 0) }
    END { printf "%.3f", 100 * used / ns }' "$TMPF.0" "$TMPF.1"
}

cd "$(mktemp -d)" || exit 1
TMPF=$PWD/threads
DIR=$PWD
PID=
trap 'kill $PID 2>/dev/null; rm -rf "$DIR"' EXIT

# start TITLE CMD...: runs CMD and waits for its window named TITLE; sets PID
# and WIN.
start() {
  local title=$1 i
  shift
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$@" >/dev/null 2>&1 &
  PID=$!
  WIN=
  for ((i = 0; i < 200; i++)); do
    WIN=$(xdotool search --pid "$PID" --name "^$title\$" 2>/dev/null | head -1)
    [ -n "$WIN" ] && break
    sleep 0.05
  done
  [ -n "$WIN" ] || {
    echo "no window for $*" >&2
    exit 1
  }
  xdotool windowfocus --sync "$WIN" 2>/dev/null
}
stop() {
  kill "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
}

# animation LABEL: from the title through the introduction and the menus to
# the wave demonstration, whose right-arrow steps are animations without key
# waits in between; the CPU use over 2 s of the laser beam's growth.
animation() {
  xdotool key --delay 100 Return Return a 1 Return Return
  sleep 1
  xdotool key Right
  echo "desktop CPU during an animation$1: $(measure "$PID" 2) % (2 s of the laser beam's growth)"
}

start QUANTAMIRAGE "$BIN" --scale 1
# Start-up done: the title screen waits for Enter, and the speaker has been
# idle long enough to close its audio stream.
sleep 3
echo "desktop CPU at key wait: $(measure "$PID" "${CPU_WAIT_SECONDS:-5}") %"
animation ""
echo "desktop peak memory: $(awk '/^VmHWM:/ { print $2 }' "/proc/$PID/status") kB"
stop

# At the default scale (the largest that fits the screen), against a bare
# SDL2 loop presenting a full frame 60 times a second at the same window size.
start QUANTAMIRAGE "$BIN"
scale=$(($(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p') / 640))
sleep 3
echo "desktop CPU at key wait, default scale: $(measure "$PID" 2) %"
animation ", default scale x$scale"
stop
# The photon lab's stream (main menu D, its first page, Enter), at the
# default scale.
start QUANTAMIRAGE "$BIN"
sleep 3
xdotool key --delay 100 Return Return d space Return
sleep 1
echo "desktop CPU while streaming photons, default scale x$scale: $(measure "$PID" 2) % (2 s of the stream)"
stop
BENCH=${QM_DESKTOP_BENCH:-$(dirname "$BIN")/qm_desktop_bench}
if [ -x "$BENCH" ]; then
  start "bare loop" "$BENCH" --bare-loop "$scale"
  sleep 1
  echo "bare SDL2 loop presenting full frames, scale x$scale: $(measure "$PID" 2) %"
  stop
fi
