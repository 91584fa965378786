#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A signal that comes just before the desktop program blocks in its event
# wait still ends it at once. A preloaded poll() stops the program right
# before its first long wait blocks (at the title screen's key wait) and
# leaves a mark; SIGTERM, SIGINT or SIGHUP is sent as soon as the mark is
# there, and only then does the wait begin, made a minute long: a program
# that missed the signal would sit in it. The program must end with exit code
# 0; a program still running 10 s after the signal has hung. (How fast it
# exits is a figure of `make bench`.)
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" xvfb-run cc
if [ "${1:-}" != --in-x ]; then
  TMP=$(mktemp -d)
  trap 'rm -rf "$TMP"' EXIT
  cat >"$TMP/hold.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* Before the main thread's first poll of 500 ms or more: a mark, then
   holding still until the test has sent its signal (at most 20 s); that
   poll then waits a minute. Returns the poll's timeout. */
static int hold(int timeout) {
  static int done;
  const char* mark = getenv("QM_HOLD_MARK");
  if (done || !mark || timeout < 500 || gettid() != getpid()) return timeout;
  done = 1;
  close(open(mark, O_WRONLY | O_CREAT, 0600));
  char sent[4096];
  snprintf(sent, sizeof sent, "%s.sent", mark);
  struct timespec step = {0, 10000000};
  for (int i = 0; i < 2000 && access(sent, F_OK) != 0; ++i) nanosleep(&step, NULL);
  return 60000;
}

int poll(struct pollfd* fds, nfds_t n, int timeout) {
  static int (*real)(struct pollfd*, nfds_t, int);
  if (!real) real = (int (*)(struct pollfd*, nfds_t, int))dlsym(RTLD_NEXT, "poll");
  return real(fds, n, hold(timeout));
}

int __poll_chk(struct pollfd* fds, nfds_t n, int timeout, size_t len) {
  static int (*real)(struct pollfd*, nfds_t, int, size_t);
  if (!real) real = (int (*)(struct pollfd*, nfds_t, int, size_t))dlsym(RTLD_NEXT, "__poll_chk");
  return real(fds, n, hold(timeout), len);
}
EOF
  cc -shared -fPIC -O2 -o "$TMP/hold.so" "$TMP/hold.c" -ldl || {
    echo "FAIL: cannot build the preloaded poll()"
    exit 1
  }
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-x "$TMP"
  exit $?
fi

# ======== inside xvfb-run ========
TMP=$2
HOLD=$TMP/hold.so
export SDL_AUDIODRIVER=dummy
# The preloaded library comes before the sanitizer runtime; the X libraries
# leak at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
failures=0
for sig in TERM INT HUP; do
  mark=$TMP/mark-$sig
  # A virtual X server on a busy machine now and then resets a new
  # connection, and the program then takes the path for a missing display
  # (GRAPHRESULT on standard output): that start is made again.
  for ((try = 1; try <= 3; try++)); do
    rm -f "$mark" "$mark.sent"
    # Job control: a background job must not start with SIGINT ignored.
    set -m
    QM_HOLD_MARK=$mark LD_PRELOAD=$HOLD "$BIN" --scale 1 >"$TMP/out" 2>"$TMP/err" </dev/null &
    pid=$!
    set +m
    for ((i = 0; i < 3000; i++)); do
      [ -e "$mark" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
    [ -e "$mark" ] && break
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    grep -q '^GRAPHRESULT' "$TMP/out" || break
  done
  if [ ! -e "$mark" ]; then
    echo "FAIL: SIG$sig: the program never reached a long wait ($(cat "$TMP/out" "$TMP/err"))"
    failures=$((failures + 1))
    continue
  fi
  t0=$(date +%s%N)
  kill -"$sig" "$pid"
  touch "$mark.sent"
  ( sleep 10; kill -KILL "$pid" 2>/dev/null ) &
  guard=$!
  wait "$pid"
  rc=$?
  ms=$((($(date +%s%N) - t0) / 1000000))
  kill "$guard" 2>/dev/null
  wait "$guard" 2>/dev/null
  if [ "$rc" -ne 0 ]; then
    echo "FAIL: SIG$sig just before the event wait blocks: exit status $rc after $ms ms (expected 0 at once)"
    failures=$((failures + 1))
  else
    echo "ok: SIG$sig just before the event wait blocks: exit status 0 after $ms ms"
  fi
done
[ "$failures" -eq 0 ]
