#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program loses nothing: answers onto a full device fail with the
# reason, the key script is never an output, endless standard input without
# a display keeps memory flat, F2 into a pipe nobody reads is told once and
# the program goes on, and when the X server goes away the transcript is
# finished before the exit with status 1. On a full disk, the screenshot
# and the transcript fail with the reason and leave the old file whole.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" Xvfb xdotool
desktop_scratch
cd "$TMP" || exit 1
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# ---- answers onto a full device ----
for args in --help --version "--chapter list"; do
  # shellcheck disable=SC2086
  "$BIN" $args >/dev/full 2>err.txt
  rc=$?
  [ "$rc" -eq 1 ] || fail "$args onto /dev/full: exit $rc, expected 1"
  grep -q '^quantamirage: write error: No space left on device' err.txt || fail "$args onto /dev/full: stderr: $(cat err.txt)"
done

# ---- the key script is never an output ----
printf '{enter}\n' >run.keys
ln -s run.keys soft.keys
for spelling in run.keys ./run.keys soft.keys; do
  env -u DISPLAY "$BIN" --keys-file run.keys --transcript "$spelling" </dev/null >/dev/null 2>err.txt
  rc=$?
  [ "$rc" -eq 2 ] && grep -q 'the same file' err.txt || fail "--keys-file run.keys --transcript $spelling: exit $rc ($(head -1 err.txt))"
  [ "$(cat run.keys)" = '{enter}' ] || fail "--keys-file run.keys --transcript $spelling: the key script changed"
done

# ---- endless standard input without a display ----
# The line read keeps a short prefix only: 64 MB without a line end take no
# more memory than one line end.
peak() { head -c "$1" /dev/zero | env -u DISPLAY /usr/bin/time -f %M -o rss.txt "$BIN" >/dev/null 2>&1; tail -1 rss.txt; }
if [ -x /usr/bin/time ]; then
  small=$(peak 1)
  large=$(peak 64M)
  [ "$large" -lt $((small + 16384)) ] || fail "endless input: peak memory grew from $small KB to $large KB"
else
  echo "note: /usr/bin/time is missing; the endless input case is left out"
fi

# ---- F2 into a closed pipe, then the X server gone ----
exec 4>display.txt
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
PIDS+=("$XPID")
exec 4>&-
for ((i = 0; i < 600; i++)); do
  [ -s display.txt ] && break
  kill -0 "$XPID" 2>/dev/null || break
  sleep 0.05
done
[ -s display.txt ] || {
  echo "SKIP: no virtual X server"
  exit 0
}
export DISPLAY=":$(head -1 display.txt)"

window() { until_window; }
# wait_err TEXT: until stderr says TEXT, or the program ends, within a minute.
wait_err() {
  for ((i = 0; i < 1200; i++)); do
    grep -qF "$1" "$TMP/err.txt" && return 0
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
# wait_end: the program's exit status, once it has ended (within a minute).
wait_end() {
  for ((i = 0; i < 1200; i++)); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.05
  done
  wait "$PID"
  local rc=$?
  PID=
  return $rc
}

# ---- a full disk: the screenshot and the transcript (root mounts a tmpfs) ----
if [ "$(id -u)" -eq 0 ] && mkdir full && mount -t tmpfs -o size=64k tmpfs full 2>/dev/null; then
  trap 'umount "$TMP/full" 2>/dev/null; cleanup' EXIT
  printf 'the old transcript\n' >full/t.txt
  head -c 1M /dev/zero >full/filler 2>/dev/null
  listing=$(ls -A full)
  (cd full && exec "$BIN" --scale 1 --transcript t.txt) >/dev/null 2>err.txt &
  PID=$!
  window
  if [ -z "$WIN" ]; then
    fail "full disk: no window: $(cat err.txt)"
  else
    xdotool key --window "$WIN" Return F12
    wait_err 'cannot save a screenshot: ' || fail "F12 on a full disk: not told ($(cat err.txt))"
    grep -q 'No space left on device' err.txt || fail "F12 on a full disk: no reason: $(cat err.txt)"
    kill -TERM "$PID"
    wait_end
    rc=$?
    [ "$rc" -eq 4 ] || fail "the transcript on a full disk: exit $rc, expected 4"
    grep -qF 'error writing transcript t.txt: No space left on device' err.txt || fail "the transcript on a full disk: stderr: $(cat err.txt)"
    [ "$(cat full/t.txt)" = 'the old transcript' ] || fail "the transcript on a full disk: the old file changed"
    [ "$(ls -A full)" = "$listing" ] || fail "a full disk: left beside the files: $(ls -A full)"
  fi
  umount full
fi

mkfifo pipe
"$BIN" --scale 1 --transcript t.txt >pipe 2>err.txt &
PID=$!
exec 3<pipe
exec 3<&-  # nobody reads standard output any more
window
if [ -z "$WIN" ]; then
  fail "no window: $(cat err.txt)"
else
  xdotool key --window "$WIN" Return F2
  wait_err 'cannot write to standard output: Broken pipe' || fail "F2 into a closed pipe: not told ($(cat err.txt))"
  # A second F2, then F12: once the screenshot is told, the F2 was taken.
  xdotool key --window "$WIN" F2 F12
  wait_err 'screenshot saved' || fail "after F2 into a closed pipe, the program did not go on ($(cat err.txt))"
  [ "$(grep -c 'standard output' err.txt)" -eq 1 ] || fail "F2 into a closed pipe: told more than once: $(cat err.txt)"

  kill "$XPID"
  wait_end
  rc=$?
  [ "$rc" -eq 1 ] || fail "the X server gone: exit $rc, expected 1"
  grep -q '^--- page ' t.txt && [ "$(tail -c 1 t.txt | od -An -c | tr -d ' ')" = '\n' ] ||
    fail "the X server gone: the transcript is not whole ($(wc -c <t.txt) bytes)"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
