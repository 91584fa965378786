#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the desktop window shows the picture, on a 1024 x 768 projector-sized
# virtual screen: the window at the largest quarter-step scale that fits
# (960 x 720), its pixels repeated and never smoothed, the bold view (F10)
# that leaves the program's picture alone, and Esc leaving full screen
# without reaching the program.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" xvfb-run xdotool import compare convert identify

desktop_scratch

if [ "${1:-}" != --in-x ]; then
  # Both ways of presenting: the window's surface, and SDL's renderer.
  for driver in "" software; do
    SDL_RENDER_DRIVER=$driver xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --in-x
    rc=$?
    [ "$rc" -eq 0 ] || { echo "window view tests (render driver '${driver:-none}'): exit $rc"; exit 1; }
  done
  echo "window view tests passed"
  exit 0
fi

# ======== inside xvfb-run ========
cd "$TMP" || exit 1
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
[ -n "${SDL_RENDER_DRIVER:-}" ] || unset SDL_RENDER_DRIVER

find_window() { WIN=$(xdotool search --all --onlyvisible --pid "$PID" --name '^QUANTAMIRAGE' 2>/dev/null | head -1); }

# until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds.
until_true() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 20; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

geometry() {
  GX= GY= GWIDTH= GHEIGHT=
  eval "$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/G\1=/p')"
  WX=$GX WY=$GY WW=$GWIDTH WH=$GHEIGHT
  [ -n "$WH" ]
}
size_is() { geometry && [ "${WW}x${WH}" = "$1" ]; }

# window_png FILE: what the window shows, from an X screenshot.
window_png() {
  geometry
  import -window root "$TMP/root.png" && convert "$TMP/root.png" -crop "${WW}x${WH}+${WX}+${WY}" +repage "$1"
}

# shot FILE: F12, and the screenshot it saves moved to FILE.
shot() {
  local before
  before=$(ls quantamirage-*.png 2>/dev/null | wc -l)
  xdotool key F12
  until_true 20 eval '[ "$(ls quantamirage-*.png 2>/dev/null | wc -l)" -gt "$before" ]' || return 1
  mv "$(ls -t quantamirage-*.png | head -1)" "$1"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# shows WANT: the program's screen (its F12 screenshot) is WANT.
shows() { shot "$TMP/shot.png" && same "$TMP/shot.png" "$1"; }
# window_changes_from FILE: the window no longer looks like FILE.
window_changes_from() { window_png "$TMP/now.png" && ! same "$TMP/now.png" "$1"; }
window_is() { window_png "$TMP/now.png" && same "$TMP/now.png" "$1"; }

"$REPLAY" --keys '{enter}{enter}' --png menu.png >/dev/null 2>&1 || fail "qm-replay: the menu"
"$REPLAY" --keys '{enter}{enter}{esc}' --png menu-esc.png >/dev/null 2>&1 || fail "qm-replay: Esc at the menu"
same menu.png menu-esc.png && fail "Esc at the menu changes nothing: pick another screen for this test"

"$BIN" --keys '{enter}{enter}' >out 2>err &
PID=$!
until_true 60 eval 'find_window; [ -n "$WIN" ]' || { fail "no window: $(cat err)"; exit 1; }
until_true 20 shows menu.png || fail "the window never showed the menu"
find_window
xdotool windowfocus --sync "$WIN" 2>/dev/null

# ---- the scale ----
geometry
[ "${WW}x${WH}" = 960x720 ] || fail "on a 1024x768 screen the window is ${WW}x${WH}, expected 960x720 (x1.5)"
window_png plain.png
colours=$(identify -format '%k' plain.png)
want_colours=$(identify -format '%k' menu.png)
[ "$colours" = "$want_colours" ] || fail "at x1.5 the window has $colours colours, the screen $want_colours: smoothed"
# Every screen pixel is 1 or 2 window pixels: sampling the window back at
# its pixel centres gives the screen again.
convert plain.png -sample '640x480!' back.png
same back.png menu.png || fail "the window at x1.5 is not the screen, pixel for pixel ($(compare -metric AE back.png menu.png null: 2>&1) differ)"

# ---- the bold view ----
xdotool key F10
until_true 20 window_changes_from plain.png || fail "F10: the window did not change"
window_png bold.png
# Bold only adds: no drawn pixel of the plain view changes (the background
# is the menu's blue, the most common colour), and fewer are background.
bg=$(convert plain.png -format %c histogram:info:- | sort -rn | head -1 | sed 's/.*\(#[0-9A-F]\{6\}\).*/\1/')
count_bg() { convert "$1" -fill white +opaque "$bg" -fill black -opaque "$bg" -format '%[fx:round((1 - mean) * w * h)]' info:; }
bg_plain=$(count_bg plain.png)
bg_bold=$(count_bg bold.png)
[ "$bg_bold" -lt "$bg_plain" ] || fail "F10: no more drawn pixels (background $bg: $bg_plain, then $bg_bold)"
# Where the plain view is drawn, the bold view is the same.
changed=$(convert plain.png bold.png -compose difference -composite -threshold 0 \
  \( plain.png -fill white +opaque "$bg" -fill black -opaque "$bg" \) -compose multiply -composite \
  -format '%[fx:maxima]' info:)
[ "$changed" = 0 ] || fail "F10: a drawn pixel changed its colour"
shows menu.png || fail "F10: the program's own picture (F12) changed"
xdotool key F10
until_true 20 window_is plain.png || fail "F10 again: the plain view did not come back"

# ---- Esc and full screen ----
# (Without a window manager the X server may keep the window's size; the
# keys' rule is the same.)
xdotool key F11
until_true 5 size_is 1024x768
xdotool key Escape
until_true 20 size_is 960x720 || fail "Esc in full screen: the window is ${WW}x${WH}, expected 960x720"
shows menu.png || fail "Esc that left full screen reached the program"
xdotool key F2
until_true 20 grep -q '^moment: ' out || fail "F2: no moment"
grep -q '^moment: {enter\*2}$' out || fail "the moment after Esc left full screen: $(grep '^moment' out)"
xdotool key Escape
until_true 20 shows menu-esc.png || fail "Esc in a window did not reach the program"

kill -TERM "$PID"
wait "$PID" 2>/dev/null
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
exit 0
