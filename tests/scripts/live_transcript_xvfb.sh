#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program's transcript is there while the program runs, in a
# file and through a pipe, as a screen reader or a speech pipe reads it; and
# the start-up failures say in words what their GRAPHRESULT line means.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" xvfb-run xdotool

desktop_scratch

# wait_for FILE TEXT PID: until FILE holds TEXT (a minute at most, a busy
# machine being slow), while PID still runs. Fails and returns 1 otherwise.
wait_for() {
  local file=$1 text=$2 pid=$3 i
  for ((i = 0; i < 1200; i++)); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || {
      fail "the program ended before its transcript held '$text'"
      return 1
    }
    sleep 0.05
  done
  fail "no '$text' in the transcript within a minute: $(head -c 300 "$file")"
  return 1
}

# stop PID: SIGTERM ends the program at once with status 0.
stop() {
  local pid=$1 i
  kill -TERM "$pid"
  for ((i = 0; i < 600; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  wait "$pid"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "SIGTERM: exit $rc, expected 0"
}

if [ "${1:-}" = --in-x ]; then
  # A file: the introduction's page while the program waits on it.
  "$BIN" --mute --keys '{enter}' --transcript "$TMP/file.txt" </dev/null >/dev/null 2>"$TMP/file.err" &
  PID=$!
  PIDS+=("$PID")
  wait_for "$TMP/file.txt" "WHAT IS QUANTAMIRAGE ABOUT?" "$PID" && stop "$PID"
  grep -q '^--- page ' "$TMP/file.txt" || fail "the file has no page line"

  # A pipe, read as it comes.
  "$BIN" --mute --keys '{enter}' --transcript - </dev/null 2>"$TMP/pipe.err" > >(cat >"$TMP/pipe.txt") &
  PID=$!
  PIDS+=("$PID")
  wait_for "$TMP/pipe.txt" "WHAT IS QUANTAMIRAGE ABOUT?" "$PID" && stop "$PID"
  # The start-up failures, with a display there: the program's line on
  # standard output, its meaning on standard error, status 1.
  # The meaning comes in the reader's language.
  for case in "en|none|GRAPHRESULT  -2|no graphics adapter was found" \
    "en|herc|GRAPHRESULT  -4|this adapter has no graphics mode the program can use" \
    "de|none|GRAPHRESULT  -2|keine Grafikkarte gefunden" \
    "fr|none|GRAPHRESULT  -2|aucune carte graphique n'a été trouvée" \
    "es|herc|GRAPHRESULT  -4|esta tarjeta gráfica no tiene ningún modo gráfico que el programa pueda usar"; do
    IFS='|' read -r language adapter line words <<<"$case"
    timeout 60 "$BIN" --language "$language" --adapter "$adapter" </dev/null >"$TMP/out.txt" 2>"$TMP/err.txt"
    rc=$?
    [ "$rc" -eq 1 ] || fail "--adapter $adapter: exit $rc, expected 1"
    [ "$(cat "$TMP/out.txt")" = "$line" ] || fail "--adapter $adapter: printed '$(cat "$TMP/out.txt")'"
    grep -qx "quantamirage: $words" "$TMP/err.txt" || fail "--adapter $adapter: stderr '$(cat "$TMP/err.txt")'"
  done

  # No window, not even while the program waits for its line: its input is
  # held open until the window search has been made.
  mkfifo "$TMP/in"
  "$BIN" --adapter none <"$TMP/in" >"$TMP/none.txt" 2>/dev/null &
  PID=$!
  PIDS+=("$PID")
  exec 3>"$TMP/in"
  if wait_for "$TMP/none.txt" "GRAPHRESULT" "$PID"; then
    xdotool search --pid "$PID" >/dev/null 2>&1 && fail "--adapter none: a window opened"
    echo >&3
    exec 3>&-
    wait "$PID"
    rc=$?
    [ "$rc" -eq 1 ] || fail "--adapter none after its line: exit $rc, expected 1"
  fi
  [ "$failures" -eq 0 ] || exit 1
  exit 0
fi

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-x || fail "the live transcript under the virtual X server"
[ "$failures" -eq 0 ] || exit 1
echo "live transcript and start-up messages: passed"
