#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program under a virtual X server, driven by real key events:
# its F12 screenshots and its window against qm-replay with the same keys, the
# 4:3 shape of the 200- and 350-line modes, pacing, closing, signals, and the
# run without a display. Each key is typed once the program waits for it (the
# state its window publishes); the bounds on waits are for a hung program only.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" xvfb-run xdotool xprop import compare convert

desktop_scratch

# wait_exit PID SECONDS: waits for the child to end; sets rc (124: still running, killed).
wait_exit() {
  local pid=$1 limit=$2 i
  for ((i = 0; i < limit * 20; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      rc=$?
      return
    fi
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rc=124
}

# replay_png FILE ARGS...: the replayed screen after the given options.
replay_png() {
  local out=$1
  shift
  "$REPLAY" "$@" --png "$out" >/dev/null 2>"$TMP/replay.err" || fail "qm-replay $*: $(cat "$TMP/replay.err")"
}

# replay_ms ARGS...: the virtual time at which the replay stops.
replay_ms() {
  "$REPLAY" "$@" 2>&1 >/dev/null | sed -n 's/.* at \([0-9]*\) ms$/\1/p'
}

if [ "${1:-}" != --in-x ]; then
  # ---- without a display ----
  "$REPLAY" --adapter none >"$TMP/none.want" 2>/dev/null
  grep -qx 'GRAPHRESULT  -\?[0-9]*' "$TMP/none.want" || fail "qm-replay --adapter none printed: $(cat "$TMP/none.want")"
  DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= timeout 10 "$BIN" </dev/null >"$TMP/none.out" 2>"$TMP/none.err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "no display: exit $rc, expected 1 (stderr: $(cat "$TMP/none.err"))"
  cmp -s "$TMP/none.want" "$TMP/none.out" || fail "no display: stdout '$(cat "$TMP/none.out")', expected '$(cat "$TMP/none.want")'"

  # A signal ends the line wait on standard input at once.
  mkfifo "$TMP/stdin"
  DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= "$BIN" <"$TMP/stdin" >"$TMP/sig.out" 2>&1 &
  pid=$!
  PIDS+=("$pid")
  exec 3>"$TMP/stdin"
  for ((i = 0; i < 2400; i++)); do grep -q GRAPHRESULT "$TMP/sig.out" && break; sleep 0.05; done
  kill -TERM "$pid"
  wait_exit "$pid" 10
  exec 3>&-
  [ "$rc" -eq 0 ] || fail "SIGTERM at the line wait without a display: exit $rc, expected 0"

  # ---- command line ----
  for help in --help -h; do
    "$BIN" $help >"$TMP/help" 2>&1 || fail "$help: exit $?"
    grep -q '^usage: quantamirage' "$TMP/help" || fail "$help: no usage"
  done
  "$BIN" --version | grep -qx 'quantamirage [0-9.]*' || fail "--version"
  for args in "--scale 0" "--scale x" "--adapter mda" "--frobnicate" "--mute=yes" "stray" "--transcript"; do
    # shellcheck disable=SC2086
    "$BIN" $args >/dev/null 2>"$TMP/usage.err"
    rc=$?
    [ "$rc" -eq 2 ] || fail "'$args': exit $rc, expected 2"
    [ "$(wc -l <"$TMP/usage.err")" -eq 2 ] && grep -q '^quantamirage: ' "$TMP/usage.err" &&
      [ "$(tail -n 1 "$TMP/usage.err")" = "Try 'quantamirage --help'." ] ||
      fail "'$args': not a one-line usage error: $(cat "$TMP/usage.err")"
  done

  # ---- on a virtual X server ----
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-x
  rc=$?
  [ "$rc" -eq 0 ] || fail "tests on the virtual X server: exit $rc"
  [ "$failures" -eq 0 ] || {
    echo "$failures failure(s)"
    exit 1
  }
  echo "desktop tests passed"
  exit 0
fi

# ======== inside xvfb-run ========
cd "$TMP" || exit 1
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# find_window: sets WIN to the program's mapped window, if there is one.
find_window() { WIN=$(xdotool search --all --onlyvisible --pid "$PID" --name '^QUANTAMIRAGE$' 2>/dev/null | head -1); }

# finish: ends the program if it still runs, so that only one runs at a time.
finish() {
  kill -KILL "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
}

# start ARGS...: runs the program; sets PID and WIN (its window), or fails.
# A virtual X server on a busy machine now and then resets a new connection
# (seen: 1 in 10 of rapid connections), and the program then rightly takes
# the path for a missing display: that start is made again, up to 3 times.
start() {
  local i try status
  for ((try = 1; try <= 3; try++)); do
    rm -f out err
    "$BIN" "$@" >out 2>err &
    PID=$!
    PIDS+=("$PID")
    for ((i = 0; i < 1200; i++)); do
      find_window
      [ -n "$WIN" ] && break
      kill -0 "$PID" 2>/dev/null || break
      sleep 0.05
    done
    [ -n "$WIN" ] && break
    status=running
    kill -0 "$PID" 2>/dev/null || { wait "$PID"; status="exit status $?"; }
    [ "$status" = "exit status 1" ] && grep -q '^GRAPHRESULT' out || break
  done
  if [ -z "$WIN" ]; then
    fail "no window for $* ($status, $try tries): stdout '$(cat out)', stderr '$(cat err)'"
    finish
    return 1
  fi
  # SDL may replace the window when it sets up drawing; once a screenshot
  # is saved the program is up, and its window is the one to use.
  for ((i = 0; i < 3; i++)); do f12 "$TMP/first.png" && break; done
  find_window
  if [ -z "$WIN" ]; then
    fail "the window of $* went away: $(cat err)"
    finish
    return 1
  fi
  xdotool windowfocus --sync "$WIN" 2>/dev/null
  return 0
}

# geometry: sets WX WY WW WH of the window.
geometry() {
  local i
  for ((i = 0; i < 40; i++)); do
    GX= GY= GWIDTH= GHEIGHT=
    eval "$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/G\1=/p')"
    [ -n "$GHEIGHT" ] && break
    sleep 0.05
  done
  WX=$GX WY=$GY WW=$GWIDTH WH=$GHEIGHT
}

# window_png FILE: what the window shows, from an X screenshot.
window_png() {
  geometry
  import -window root "$TMP/root.png" && convert "$TMP/root.png" -crop "${WW}x${WH}+${WX}+${WY}" +repage "$1"
}

# f12 FILE: presses F12 and moves the screenshot it saves to FILE.
f12() {
  local before after i
  before=$(ls quantamirage-*.png 2>/dev/null | wc -l)
  xdotool key F12
  # A screenshot gets its name only once it is complete.
  for ((i = 0; i < 1200; i++)); do
    after=$(ls quantamirage-*.png 2>/dev/null | wc -l)
    [ "$after" -gt "$before" ] && break
    sleep 0.05
  done
  [ "$after" -gt "$before" ] || return 1
  mv "$(ls -t quantamirage-*.png | head -1)" "$1"
}

# same A B: true when the two pictures are identical.
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# reach NAME WANT: F12 until the screenshot equals WANT (the program gets
# there in its own time); fails after 120 s. Sets took_ms from the call.
reach() {
  local name=$1 want=$2 t0 deadline
  t0=$(date +%s%N)
  deadline=$((t0 + 120000000000))
  while :; do
    if f12 "$TMP/shot.png" && same "$TMP/shot.png" "$want"; then
      took_ms=$((($(date +%s%N) - t0) / 1000000))
      return 0
    fi
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      local keep
      keep=/tmp/desktop_xvfb-$(tr -c 'A-Za-z0-9\n' _ <<<"$name")
      cp "$TMP/shot.png" "$keep-shot.png" 2>/dev/null
      cp "$want" "$keep-want.png" 2>/dev/null
      fail "$name: the F12 screenshot never matched the replay (last: $(compare -metric AE "$TMP/shot.png" "$want" null: 2>&1) pixels differ; kept as $keep-{shot,want}.png)"
      return 1
    fi
    sleep 0.2
  done
}

# ---- VGA, scale 1: a walk through the program with real key events ----
# Each step: the X key names to type, the same keys as a replay script, and
# "paced" where the keys start an animation that must take its time.
STEPS=(
  "||"
  "Return|{enter}|"
  "KP_Enter|{enter}|"
  "a|a|"
  "1|1|"
  "Return Return|{enter}{enter}|"
  "Right|{right}|paced"
  "KP_Right|{right}|"
  "F11 F11||"
)
if start --scale 1 --transcript transcript.txt; then
  geometry
  [ "$WW" = 640 ] && [ "$WH" = 480 ] || fail "VGA at scale 1: window ${WW}x${WH}, expected 640x480"
  script=
  prev_ms=0
  read_codes=0
  for step in "${STEPS[@]}"; do
    IFS='|' read -r keys step_script paced <<<"$step"
    script+=$step_script
    name="after '${keys:-start}'"
    replay_png "$TMP/want.png" --keys "$script"
    want_ms=$(replay_ms --keys "$script")
    until_state "waiting $read_codes" 120 || fail "$name: the program never waited for a key ($(state_of))"
    # Each key the program reads once it waits for it; an extended key is
    # two codes, and F11 is the window's.
    for key in $keys; do
      case $key in
        F11) xdotool key "$key" ;;
        Right | KP_Right) until_state "waiting $read_codes" 120 && xdotool key "$key" && read_codes=$((read_codes + 2)) ;;
        *) until_state "waiting $read_codes" 120 && xdotool key "$key" && read_codes=$((read_codes + 1)) ;;
      esac
    done
    reach "$name" "$TMP/want.png" || break
    window_png "$TMP/window.png"
    same "$TMP/window.png" "$TMP/want.png" || fail "$name: the window does not show the replayed screen"
    # An animation takes its virtual time in real time (the program was
    # waiting at prev_ms and is waiting again at want_ms).
    if [ -n "$paced" ]; then
      [ "$took_ms" -ge $(((want_ms - prev_ms) * 8 / 10)) ] ||
        fail "$name: reached in $took_ms ms of real time, the program's own time is $((want_ms - prev_ms)) ms"
    fi
    [ -n "${QM_TEST_VERBOSE:-}" ] && echo "$name: replay ${want_ms} ms, reached after ${took_ms} ms"
    prev_ms=$want_ms
  done

  # Screenshots never replace a file: claim the names of the next two minutes.
  for ((s = 0; s < 120; s++)); do
    n=quantamirage-$(date -d "+$s seconds" +%Y%m%d-%H%M%S).png
    echo keep >"$n"
  done
  xdotool key F12
  for ((i = 0; i < 1200; i++)); do ls quantamirage-*-1.png >/dev/null 2>&1 && break; sleep 0.05; done
  ls quantamirage-*-1.png >/dev/null 2>&1 || fail "F12 with its name taken: no quantamirage-...-1.png ($(ls))"
  for n in quantamirage-*.png; do
    case $n in *-1.png) same "$n" "$TMP/want.png" || fail "$n is not the screen" ;; *) [ "$(cat "$n")" = keep ] || fail "F12 replaced $n" ;; esac
  done
  rm -f quantamirage-*.png

  # Alt+F4 closes the window and ends the run at once.
  xdotool key alt+F4
  wait_exit "$PID" 10
  [ "$rc" -eq 0 ] || fail "Alt+F4: exit $rc, expected 0 at once"
  "$REPLAY" --keys "$script" --transcript "$TMP/transcript.want" 2>/dev/null >/dev/null
  cmp -s transcript.txt "$TMP/transcript.want" || fail "--transcript differs from the replay's"
fi

# ---- 200- and 350-line modes keep the 4:3 shape ----
for adapter in cga ega; do
  start --adapter "$adapter" --scale 1 || continue
  replay_png "$TMP/want.png" --adapter "$adapter"
  if ! reach "$adapter title" "$TMP/want.png"; then
    finish
    continue
  fi
  geometry
  [ "$WW" = 640 ] && [ "$WH" = 480 ] || fail "$adapter at scale 1: window ${WW}x${WH}, expected 640x480"
  window_png "$TMP/window.png"
  # Rows repeat by nearest pixel where the scale is not whole; the shape must match.
  convert "$TMP/want.png" -filter point -resize '640x480!' "$TMP/want43.png"
  err=$(compare -metric RMSE "$TMP/want43.png" "$TMP/window.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$err" 'BEGIN { exit !(e < 0.08) }' || fail "$adapter: the window is not the screen stretched to 4:3 (RMSE $err)"
  kill -TERM "$PID"
  wait_exit "$PID" 10
  [ "$rc" -eq 0 ] || fail "$adapter: SIGTERM at a key wait: exit $rc, expected 0 at once"
done

# ---- ending the run ----
# SIGINT in the middle of an animation (with job control, so that the
# background job does not ignore it): live from the Right that starts the
# laser beam's growth (2.7 s).
set -m
start --scale 1 --keys '{enter}{enter}a1{enter}{enter}{right}'
started=$?
set +m
if [ "$started" -eq 0 ]; then
  until_state "live 0" 120 || fail "SIGINT during an animation: the run never went live ($(state_of))"
  kill -INT "$PID"
  wait_exit "$PID" 10
  [ "$rc" -eq 0 ] || fail "SIGINT during an animation: exit $rc, expected 0 at once"
fi

# SIGHUP (the terminal closed) ends the run as SIGTERM does: exit 0, and
# the transcript holds every page drawn.
if start --scale 1 --transcript hup.txt; then
  replay_png "$TMP/want.png" --keys '{enter}'
  until_state "waiting 0" 120 && xdotool key Return
  if until_state "waiting 1" 120 && reach "before SIGHUP" "$TMP/want.png"; then
    kill -HUP "$PID"
    wait_exit "$PID" 10
    [ "$rc" -eq 0 ] || fail "SIGHUP at a key wait: exit $rc, expected 0"
    "$REPLAY" --keys '{enter}' --transcript "$TMP/hup.want" >/dev/null 2>&1
    cmp -s hup.txt "$TMP/hup.want" || fail "SIGHUP: the transcript is not the replay's ($(wc -c <hup.txt) bytes)"
  fi
  finish
fi

# The window manager's close request (WM_DELETE_WINDOW), sent as a window
# manager would; skipped when Python cannot reach Xlib.
if command -v python3 >/dev/null && start --scale 1; then
  python3 - "$WIN" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
win = int(sys.argv[1])
ev = Event()
ev.xclient.type = 33  # ClientMessage
ev.xclient.window = win
ev.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
ev.xclient.format = 32
ev.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, win, 0, 0, ctypes.byref(ev))
x.XFlush(d)
EOF
  wait_exit "$PID" 10
  [ "$rc" -eq 0 ] || fail "closing the window: exit $rc, expected 0 at once"
fi

# Adapters without graphics take the start-up failure path, with no window.
for adapter in none herc; do
  "$REPLAY" --adapter "$adapter" >"$TMP/want.txt" 2>/dev/null
  timeout 10 "$BIN" --adapter "$adapter" </dev/null >"$TMP/out.txt" 2>"$TMP/err.txt"
  rc=$?
  [ "$rc" -eq 1 ] || fail "--adapter $adapter: exit $rc, expected 1"
  cmp -s "$TMP/want.txt" "$TMP/out.txt" || fail "--adapter $adapter: printed '$(cat "$TMP/out.txt")', expected '$(cat "$TMP/want.txt")'"
done

[ "$failures" -eq 0 ] || exit 1
exit 0
