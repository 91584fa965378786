#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Moments on the desktop, under a virtual X server: --keys, --keys-file and
# --chapter reach the screen qm-replay draws for the same script (keys that
# arrive during animations and KeyPressed polls included), and an F2 moment
# taken after live keys replays to the screen shown.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" xvfb-run xdotool xprop compare

desktop_scratch

if [ "${1:-}" != --in-x ]; then
  # ---- the command line ----
  "$BIN" --chapter list >"$TMP/list" 2>&1 || fail "--chapter list: exit $?"
  for name in waves plate countplot halves catch collapse rings heat; do
    grep -q "^$name " "$TMP/list" || fail "--chapter list does not name $name"
  done
  printf '{enter}\n{wait x}' >"$TMP/bad.keys"
  # args | what stderr must say
  USAGE=(
    "--keys {nope}|--keys: character 1"
    "--keys {wait}|malformed {wait}"
    "--keys-file $TMP/bad.keys|bad.keys: line 2, column 1"
    "--keys-file $TMP/missing.keys|cannot read keys file"
    "--chapter nowhere|unknown chapter"
    "--chapter|--chapter needs a value"
  )
  for case in "${USAGE[@]}"; do
    IFS='|' read -r args says <<<"$case"
    # shellcheck disable=SC2086
    "$BIN" $args >/dev/null 2>"$TMP/err"
    rc=$?
    [ "$rc" -eq 2 ] || fail "'$args': exit $rc, expected 2"
    grep -qF -- "$says" "$TMP/err" || fail "'$args': stderr does not say '$says': $(head -1 "$TMP/err")"
  done

  # ---- qm-replay --gif ----
  "$REPLAY" --gif "$TMP/no/such/dir.gif" >/dev/null 2>"$TMP/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "--gif into a missing folder: exit $rc, expected 2"
  if command -v convert >/dev/null; then
    "$REPLAY" --keys '{enter}{enter}A2{enter}{right}{wait 1000}{right*5}' --gif "$TMP/run.gif" --png "$TMP/run.png" 2>/dev/null ||
      fail "--gif: exit $?"
    convert "$TMP/run.gif" -coalesce "$TMP/frame-%04d.png"
    last=$(ls "$TMP"/frame-*.png | tail -1)
    same_png=$(compare -metric AE "$last" "$TMP/run.png" null: 2>&1)
    [ "$same_png" = 0 ] || fail "--gif: the last frame is not the --png screen ($same_png pixels differ)"
    rm -f "$TMP"/frame-*.png
  fi

  for ((try = 0; try < 3; try++)); do
    timeout -k 5 900 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --in-x
    rc=$?
    [ "$rc" -ne 75 ] && break  # 75: the X server could not be had
  done
  [ "$rc" -eq 0 ] || fail "tests on the virtual X server: exit $rc"
  [ "$failures" -eq 0 ] || {
    echo "$failures failure(s)"
    exit 1
  }
  echo "moment tests passed"
  exit 0
fi

# ======== inside xvfb-run ========
cd "$TMP" || exit 1
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

finish() {
  [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
  PID=
}

# start ARGS...: runs the program; sets PID and WIN, or fails.
start() {
  rm -f out err quantamirage-*.png
  "$BIN" --scale 1 "$@" >out 2>err &
  PID=$!
  until_window
  if [ -z "$WIN" ]; then
    fail "no window for $*: $(cat err)"
    finish
    return 1
  fi
  xdotool windowfocus --sync "$WIN" 2>/dev/null
  return 0
}

# f12 FILE: presses F12 and moves the screenshot it saves to FILE.
f12() {
  local i shot
  rm -f quantamirage-*.png
  xdotool key F12
  for ((i = 0; i < 1200; i++)); do
    shot=$(ls quantamirage-*.png 2>/dev/null | head -1)
    [ -n "$shot" ] && break
    sleep 0.05
  done
  [ -n "$shot" ] && mv "$shot" "$1"
}

same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# reach NAME WANT: F12 until the screenshot equals WANT; fails after 120 s.
reach() {
  local name=$1 want=$2 t0 deadline
  t0=$(date +%s%N)
  deadline=$((t0 + 120000000000))
  while :; do
    if f12 shot.png && same shot.png "$want"; then
      took_ms=$((($(date +%s%N) - t0) / 1000000))
      return 0
    fi
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      local keep=/tmp/moments-$name
      cp shot.png "$keep-shot.png" 2>/dev/null
      cp "$want" "$keep-want.png"
      fail "$name: the screen never matched the replay (kept as $keep-{shot,want}.png)"
      return 1
    fi
    sleep 0.1
  done
}

# ---- every chapter, and a script from a file ----
printf '{enter}{enter}A2{enter}\n{right}{right*5}{enter} {right}\n{wait 2000}{right*5}{enter}' >plate.keys
RUNS=(
  "waves|--chapter waves"
  "plate|--chapter plate"
  "countplot|--chapter countplot"
  "halves|--chapter halves"
  "catch|--chapter catch"
  "collapse|--chapter collapse"
  "rings|--chapter rings"
  "heat|--chapter heat"
  "file|--keys-file plate.keys"
)
for run in "${RUNS[@]}"; do
  IFS='|' read -r name args <<<"$run"
  if [ "${args%% *}" = --chapter ]; then
    keys=$("$BIN" --chapter list | sed -n "/^${args#* } /{n;s/^    //p}")
  else
    keys=$(tr -d '\n' <plate.keys)
  fi
  [ -n "$keys" ] || fail "$name: no key script"
  "$REPLAY" --keys "$keys" --png want.png >/dev/null 2>&1 || fail "$name: qm-replay --keys '$keys': exit $?"
  # shellcheck disable=SC2086
  start $args || continue
  reach "$name" want.png && [ -n "${QM_TEST_VERBOSE:-}" ] && echo "$name: on screen after $took_ms ms"
  finish
done

# ---- a script that would keep the program busy for ever ----
# A key that comes only after years, while the halves flicker in a KeyPressed
# loop: the fast part stops at an hour of the program's time (some minutes in an
# unoptimised sanitizer build) and the run
# goes on live without it.
catch=$("$BIN" --chapter list | sed -n "/^catch /{n;s/^    //p}")
if start --keys "$catch{enter}{up}{wait 99999999999}{space}"; then
  for ((i = 0; i < 3000; i++)); do grep -q 'going on live' err && break; sleep 0.1; done
  grep -q 'past an hour' err || fail "a script past the limit: no word of it on stderr ($(cat err))"
  xdotool key F2
  for ((i = 0; i < 1200; i++)); do grep -q '^moment: ' out && break; sleep 0.05; done
  moment=$(sed -n 's/^moment: //p' out | tail -1)
  k_want=$("$REPLAY" --keys "$catch{enter}{up}" 2>&1 >/dev/null | sed -n 's/.* after \([0-9]*\) keys.*/\1/p')
  k_got=$("$REPLAY" --keys "$moment" 2>&1 >/dev/null | sed -n 's/.* after \([0-9]*\) keys.*/\1/p')
  [ -n "$k_got" ] && [ "$k_got" = "$k_want" ] || fail "after the limit, the moment has ${k_got:-no} keys, expected $k_want: '$moment'"
  finish
fi

# ---- F2 after live keys ----
# From the page that asks for the counter, live: the counter's moves, the
# catch, and a key that stops the flicker of the halves (a KeyPressed loop),
# each typed once the program is at the point for it (the state its window
# publishes: "waiting K" in a key read, "live K" in the flicker, K the key
# codes read live); then F2 at the wait that follows.
halves=$("$BIN" --chapter list | sed -n "/^halves /{n;s/^    //p}")
if start --chapter halves; then
  for ((k = 0; k < 14; k += 2)); do
    until_state "waiting $k" 120 && xdotool key Up
  done
  until_state "waiting 14" 120 && xdotool key Return
  until_state "waiting 15" 120 && xdotool key Up
  until_state "live 17" 120 && xdotool key space
  until_state "waiting 18" 120 || fail "after the flicker: no key wait ($(state_of))"
  xdotool key F2
  for ((i = 0; i < 1200; i++)); do grep -q '^moment: ' out && break; sleep 0.05; done
  moment=$(sed -n 's/^moment: //p' out | tail -1)
  "$REPLAY" --keys "$moment" --png want.png >/dev/null 2>"replay.err" || fail "replaying the moment: $(cat replay.err)"
  # The chapter's keys and the ten typed.
  k_chapter=$("$REPLAY" --keys "$halves" 2>&1 >/dev/null | sed -n 's/.* after \([0-9]*\) keys.*/\1/p')
  k_moment=$(sed -n 's/.* after \([0-9]*\) keys.*/\1/p' replay.err)
  [ "$k_moment" = $((k_chapter + 10)) ] || fail "the moment has $k_moment keys, expected $k_chapter + 10: '$moment'"
  f12 shot.png
  same shot.png want.png || {
    cp shot.png /tmp/moments-f2-shot.png
    cp want.png /tmp/moments-f2-want.png
    fail "the moment '$moment' does not replay to the screen shown (kept as /tmp/moments-f2-{shot,want}.png)"
  }
  [ -n "${QM_TEST_VERBOSE:-}" ] && echo "moment: $moment"
  # The same script on the clipboard.
  if command -v xclip >/dev/null; then
    clip=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
    [ "$clip" = "$moment" ] || fail "the clipboard holds '$clip', not the moment"
  fi
  finish
fi

[ "$failures" -eq 0 ] || exit 1
exit 0
