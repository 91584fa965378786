# SPDX-License-Identifier: GPL-3.0-or-later
# The start every desktop test shares: the programs under test, and a skip
# (status 0) when the desktop front end or a tool it needs is missing.
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" TOOL...
BIN="${QM_BUILD_DIR:?}/quantamirage"
REPLAY="${QM_BUILD_DIR}/qm-replay"
if [ ! -x "$BIN" ]; then
  echo "SKIP: $BIN not built (desktop front end off)"
  exit 0
fi
for tool in "$@"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool not installed"
    exit 0
  fi
done
# In sanitizer builds the X, GL and D-Bus libraries leak at exit, some from
# modules already unloaded, which no suppression can name. Memory errors are
# still caught; leaks are left to the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# desktop_scratch: a scratch folder TMP, removed at exit together with the
# program under test (PID, or every one in PIDS) if it still runs; fail()
# reports a failure and counts it in `failures`.
desktop_scratch() {
  TMP=$(mktemp -d)
  PID=
  PIDS=()
  cleanup() {
    local p
    for p in "$PID" "${PIDS[@]}"; do [ -n "$p" ] && kill -KILL "$p" 2>/dev/null; done
    rm -rf "$TMP"
  }
  trap cleanup EXIT
  failures=0
  fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
  }
}

# until_window: waits, a minute at most, for the window of the program PID
# (at once done if the program ends); sets WIN, empty when there is none.
until_window() {
  local i
  WIN=
  for ((i = 0; i < 1200; i++)); do
    WIN=$(xdotool search --all --onlyvisible --pid "$PID" --name '^QUANTAMIRAGE$' 2>/dev/null | head -1)
    [ -n "$WIN" ] && break
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.05
  done
}

# state_of: where the run in window WIN is, as the window publishes it
# (_QUANTAMIRAGE_STATE): "live K" once live, "waiting K" in a key read, K
# the keys read live; empty before. until_state STATE SECONDS waits for it
# while the program PID runs: the tests wait for the program, not the clock.
state_of() { xprop -notype -id "$WIN" _QUANTAMIRAGE_STATE 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p'; }
until_state() {
  local i
  for ((i = 0; i < $2 * 20; i++)); do
    [ "$(state_of)" = "$1" ] && return 0
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
