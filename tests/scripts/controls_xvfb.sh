#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The controls the desktop back end keeps around the program, under a virtual
# X server with real key events: F5 freezes the picture in the middle of an
# animation and the run goes on after it; F1's help panel closes with a key
# that the program never sees; a --scale larger than the screen is cut to it,
# and a window larger than a small screen is put on it.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" xvfb-run xdotool import compare convert

if [ "${1:-}" = --small-screen ]; then
  # A window larger than the screen is put on it, not centred off its edges.
  export SDL_AUDIODRIVER=dummy
  "$BIN" >/dev/null 2>&1 &
  pid=$!
  for ((i = 0; i < 1200; i++)); do
    win=$(xdotool search --all --onlyvisible --pid "$pid" --name '^QUANTAMIRAGE$' 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.05
  done
  g=$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  grep -q '^X=0$' <<<"$g" && grep -q '^Y=0$' <<<"$g" || {
    echo "FAIL: a 640x480 window on a 600x400 screen: $(tr '\n' ' ' <<<"$g")"
    exit 1
  }
  exit 0
fi
if [ "${1:-}" != --in-x ]; then
  # --speed takes the speeds F6 and F7 step through, and nothing else.
  for v in 3 0 x 1x 8 ""; do
    "$BIN" --speed "$v" >/dev/null 2>"${TMPDIR:-/tmp}/qm-speed.$$"
    rc=$?
    grep -q '^usage: quantamirage' "${TMPDIR:-/tmp}/qm-speed.$$" || rc="$rc, no usage"
    rm -f "${TMPDIR:-/tmp}/qm-speed.$$"
    [ "$rc" = 2 ] || {
      echo "FAIL: --speed '$v': exit $rc, expected 2"
      exit 1
    }
  done
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-x || exit 1
  xvfb-run -a -s "-screen 0 600x400x24" bash "$0" --small-screen || exit 1
  echo "control tests passed"
  exit 0
fi

# ======== inside xvfb-run ========
desktop_scratch
cd "$TMP" || exit 1
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# start ARGS...: runs the program; sets PID and WIN once its window shows the
# title screen.
start() {
  "$BIN" "$@" >out 2>err &
  PID=$!
  WIN=
  local i
  for ((i = 0; i < 1200; i++)); do
    WIN=$(xdotool search --all --onlyvisible --pid "$PID" --name '^QUANTAMIRAGE' 2>/dev/null | head -1)
    [ -n "$WIN" ] && break
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$WIN" ] || {
    fail "no window for $*: $(cat err)"
    return 1
  }
  xdotool windowfocus --sync "$WIN" 2>/dev/null
}
finish() {
  kill -TERM "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
  PID=
}

# shot FILE: what the window shows, from an X screenshot.
shot() {
  local g
  g=$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null)
  eval "$(sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/G\1=/p' <<<"$g")"
  import -window root "$TMP/root.png" && convert "$TMP/root.png" -crop "${GWIDTH}x${GHEIGHT}+${GX}+${GY}" +repage "$1"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# until_shows WANT SECONDS: waits until the window shows the picture WANT.
until_shows() {
  local i
  for ((i = 0; i < $2 * 5; i++)); do
    shot "$TMP/now.png" && same "$TMP/now.png" "$1" && return 0
    sleep 0.2
  done
  return 1
}
# until_title TEXT SECONDS: waits until the window's title is TEXT.
until_title() {
  local i
  for ((i = 0; i < $2 * 20; i++)); do
    [ "$(xdotool getwindowname "$WIN" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

"$REPLAY" --keys '' --png title.png 2>/dev/null
"$REPLAY" --keys '{enter}' --png intro.png 2>/dev/null
"$REPLAY" --keys '{enter}{enter}a1{enter}{enter}{right}' --png grown.png 2>/dev/null

# ---- pause: the picture stands still, then the run goes on ----
if start --scale 1; then
  until_shows title.png 20 || fail "the title screen never showed"
  # The laser beam's growth takes 2.7 s of the program's time.
  xdotool key --delay 100 Return Return a 1 Return Return
  sleep 0.5
  xdotool key Right
  sleep 0.3
  xdotool key F5
  until_title "QUANTAMIRAGE - PAUSED" 10 || fail "F5: the title never said PAUSED ($(xdotool getwindowname "$WIN"))"
  shot paused1.png
  sleep 1
  shot paused2.png
  same paused1.png paused2.png || fail "paused, the picture changed within a second"
  same paused1.png grown.png && fail "paused after the animation's end, not in it"
  # Keys typed while paused wait; the speed shows in the title.
  xdotool key F7
  until_title "QUANTAMIRAGE - PAUSED - x2" 10 || fail "F7: the title is $(xdotool getwindowname "$WIN")"
  xdotool key F8 F5
  until_title "QUANTAMIRAGE" 10 || fail "F8 F5: the title is $(xdotool getwindowname "$WIN")"
  until_shows grown.png 20 || fail "resumed, the animation never reached its end"
  finish
fi

# ---- help: any key closes the panel, and the program does not see it ----
if start --scale 1; then
  until_shows title.png 20 || fail "the title screen never showed"
  xdotool key F1
  for ((i = 0; i < 100; i++)); do
    shot help.png
    same help.png title.png || break
    sleep 0.1
  done
  same help.png title.png && fail "F1 showed no help panel"
  xdotool key Return
  until_shows title.png 10 || fail "Enter did not close the help panel"
  sleep 1
  shot after.png
  same after.png title.png || fail "the Enter that closed the help panel reached the program"
  # A letter too: the program would end at a Q on the title screen.
  xdotool key F1
  for ((i = 0; i < 100; i++)); do
    shot help.png
    same help.png title.png || break
    sleep 0.1
  done
  xdotool key q
  until_shows title.png 10 || fail "Q did not close the help panel"
  sleep 1
  kill -0 "$PID" 2>/dev/null || fail "the Q that closed the help panel reached the program: it ended"
  # The next Enter is the program's.
  xdotool key Return
  until_shows intro.png 10 || fail "after the help panel the program does not read keys"
  finish
fi

# ---- --speed starts at that speed, shown in the title ----
for case in "0.25|x1/4" "0.5|x1/2" "2|x2" "4|x4"; do
  IFS='|' read -r v name <<<"$case"
  start --scale 1 --speed "$v" || continue
  until_title "QUANTAMIRAGE - $name" 10 || fail "--speed $v: the title is $(xdotool getwindowname "$WIN")"
  xdotool key F8
  until_title "QUANTAMIRAGE" 10 || fail "--speed $v, F8: the title is $(xdotool getwindowname "$WIN")"
  finish
done

# ---- a --scale larger than the screen opens the largest that fits ----
if start --scale 9; then
  g=$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null)
  grep -q '^WIDTH=1280$' <<<"$g" && grep -q '^HEIGHT=960$' <<<"$g" || fail "--scale 9 on 1280x1024: $(tr '\n' ' ' <<<"$g")"
  finish
  grep -q -- '--scale 9 does not fit' err || fail "--scale 9: nothing said on standard error ($(cat err))"
fi

[ "$failures" -eq 0 ] || exit 1
