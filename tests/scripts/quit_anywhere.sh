#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Quit anywhere: the desktop program, driven by real key events under a
# virtual X server, is closed at sampled points of every menu path of the
# tour (qm_campaign --tour-list): at key waits and in the middle of
# animations. Each close (SIGTERM, SIGINT or the window manager's close
# request, in turn) must end the process with exit code 0 at once: a process
# still running 10 s later has hung. How long the exits take is a figure of
# `make bench` (bench/run.sh), which sets QM_QUIT_LIMIT_MS to its target.
#
# The points come from qm-replay's call trace of each path: a key wait is
# the program waiting for a key that is not sent; an animation is a stretch
# of at least 300 ms of platform calls between keys. The keys before a point
# are typed when the replay had them available, so that the desktop run
# follows the replay; at a key wait an F12 screenshot taken before the close
# shows that it did (it must be the replay's screen, where that is fixed: not
# where the program polls for the key while it draws, nor where the screen
# depends on the ms at which an earlier key came).
#
# QM_QUIT_SAMPLE=all (make quit-anywhere) takes every point; by default a
# sample of each path's points: the first wait and animation after each menu
# choice and two more spread over the rest. QM_QUIT_JOBS (default 4) virtual X
# servers run points side by side. QM_QUIT_LIMIT_MS (default: none) bounds
# each exit's time.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" xvfb-run xdotool python3
CAMPAIGN="${QM_BUILD_DIR}/qm_campaign"
for b in "$REPLAY" "$CAMPAIGN"; do
  [ -x "$b" ] || {
    echo "FAIL: $b not built"
    exit 1
  }
done
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

cat >"$TMP/quit.py" <<'EOF'
import ctypes, json, os, re, signal, subprocess, sys, threading, time

NAMED = {"enter": 13, "space": 32, "esc": 27, "bs": 8, "tab": 9}
EXTENDED = {"up": 72, "down": 80, "left": 75, "right": 77, "home": 71, "end": 79, "pgup": 73, "pgdn": 81,
            "ins": 82, "del": 83, **{"f%d" % i: 58 + i for i in range(1, 11)}}
XNAME = {"enter": "Return", "space": "space", "esc": "Escape", "bs": "BackSpace", "tab": "Tab", "up": "Up",
         "down": "Down", "left": "Left", "right": "Right", "home": "Home", "end": "End", "pgup": "Prior",
         "pgdn": "Next", "ins": "Insert", "del": "Delete", **{"f%d" % i: "F%d" % i for i in range(1, 11)}}
XCHAR = {" ": "space", "{": "braceleft", "}": "braceright"}


def parse(script):
    """The script's keys: (X key name, wait in ms or None, ReadKey entries,
    the key in script spelling)."""
    keys, wait, i = [], None, 0
    while i < len(script):
        c = script[i]
        if c != "{" or script.startswith("{{", i):
            keys.append((XCHAR.get(c, c), wait, [ord(c)], "{{" if c == "{" else c))
            wait, i = None, i + (2 if c == "{" else 1)
            continue
        j = script.index("}", i)
        body = script[i + 1:j].lower()
        i = j + 1
        m = re.fullmatch(r"wait (\d+)", body)
        if m:
            wait = (wait or 0) + int(m.group(1))
            continue
        name, _, count = body.partition("*")
        for n in range(int(count) if count else 1):
            entries = [0, EXTENDED[name]] if name in EXTENDED else [NAMED[name]]
            keys.append((XNAME[name], wait if n == 0 else None, entries, "{%s}" % name))
            wait = None
    return keys


def checkable(replay, script, at_ms, tmp):
    """Whether the screen where the replay of `script` stops is the one a
    real keyboard must see: the program waits in a key read, not in a loop
    that polls for a key while it draws (its picture keeps changing), and
    the screen stays the same when the keys that come with a wait come a few
    ms earlier or later (a blink that stops at the first key waiting shows or
    hides its picture by the key's ms)."""
    r = subprocess.run([replay, "--keys", script, "--trace", "-"], capture_output=True, text=True)
    lines = r.stdout.splitlines()
    stop = re.search(r" at (\d+) ms$", r.stderr.strip())
    # Stopped by the rule of 100000 polls in a row, long after the wait
    # began, with drawing between the last polls.
    polling = stop and lines and int(stop.group(1)) > at_ms + 1000
    if polling and any(" KeyPressed " not in l for l in lines[-40:]):
        return False
    if "{wait" not in script:
        return True
    shots = []
    for d in (0, -6, -3, 3, 6):
        s = re.sub(r"\{wait (\d+)\}", lambda m: "{wait %d}" % max(0, int(m.group(1)) + d), script)
        subprocess.run([replay, "--keys", s, "--png", tmp], capture_output=True)
        shots.append(open(tmp, "rb").read())
    return all(x == shots[0] for x in shots)


def plan(replay, name, script, sample_all, variant):
    """The points of one path: (virtual ms to quit at, what it is)."""
    keys = parse(script)
    trace = subprocess.run([replay, "--keys", script, "--trace", "-"], capture_output=True, text=True).stdout
    lines = [(int(l.split(" ", 2)[0]), l.split(" ", 2)[1]) for l in trace.splitlines() if l]
    entries = [(k, e) for k, key in enumerate(keys) for e in key[2]]
    read_at = [None] * len(keys)     # when each key's first entry was read
    wait_from = [None] * len(keys)   # when the program began to wait for it
    e, prev = 0, 0
    for t, op in lines:
        if op == "ReadKey" or op == "ReadLn":
            first = True
            while e < len(entries):
                k, code = entries[e]
                e += 1
                if read_at[k] is None:
                    read_at[k], wait_from[k] = t, prev
                if op == "ReadKey" or code == 13:
                    break
                if code == 0 and e < len(entries):
                    e += 1  # the scan code of an extended key, read inside the line
        prev = t
    end = lines[-1][0] if lines else 0
    # When each key is there to be typed: at once after the key before it
    # was read, or its wait later.
    avail, last = [], 0
    for k, key in enumerate(keys):
        avail.append(last + (key[1] or 0))
        last = read_at[k] if read_at[k] is not None else last
    points = []
    for k in range(len(keys)):
        if read_at[k] is None:
            break
        what = "key %d (%s)" % (k + 1, keys[k][0])
        # The wait for key k: the key withheld, the program idle.
        points.append((wait_from[k] + 150, "waiting for " + what, k))
        # The animation before the next wait.
        nxt = wait_from[k + 1] if k + 1 < len(keys) and read_at[k + 1] is not None else end
        if nxt - read_at[k] >= 300:
            points.append(((read_at[k] + nxt) // 2, "animation after " + what, None))
    out = []
    for p, what, withheld in points:
        sent = [k for k in range(len(keys)) if avail[k] <= p and (withheld is None or k < withheld)]
        send = [(avail[k], keys[k][0]) for k in sent]
        # The same keys as a replay script, for the screen at a wait.
        script_sent = "".join(("{wait %d}" % keys[k][1] if keys[k][1] is not None else "") + keys[k][3] for k in sent)
        out.append({"path": name, "at_ms": p, "what": what, "keys": send,
                    "wait": withheld is not None, "script": script_sent})
    if not sample_all:
        # The menus' points (the first second), then the first two points of
        # the path's own part and two spread over the rest.
        menus = [q for q in out if q["at_ms"] <= 1000]
        rest = [q for q in out if q["at_ms"] > 1000]
        tail = rest[2:]
        out = menus + rest[:2] + [tail[(2 * i + 1) * len(tail) // 4] for i in range(2) if tail]
    for q in out:
        q["check"] = q["wait"] and checkable(replay, q["script"], q["at_ms"], variant)
    return out


HANG_S = 10  # a close that has not ended the process by then has hung


class X:
    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # An X error of this process (a window gone before the request came)
        # is noted, not fatal as in Xlib's default handler.
        self.errors = []
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.on_error = handler(lambda d, e: self.errors.append(e) or 0)
        self.x.XSetErrorHandler.argtypes = [handler]
        self.x.XSetErrorHandler(self.on_error)
        self.d = self.x.XOpenDisplay(None)

    def close_request(self, win):
        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
        ev = Event()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = win
        ev.xclient.message_type = self.x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.data[0] = self.x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        del self.errors[:]
        self.x.XSendEvent(self.d, win, 0, 0, ctypes.byref(ev))
        self.x.XSync(self.d, 0)
        return not self.errors


def window_of(pid):
    # --all: both conditions (xdotool's default is either, which also finds
    # an earlier run's window that the X server has not yet taken down).
    r = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^QUANTAMIRAGE$"],
                       capture_output=True, text=True)
    ids = r.stdout.split()
    return int(ids[0]) if ids else None


def screenshot(before):
    """The F12 screenshot the program saves, or None."""
    subprocess.run(["xdotool", "key", "F12"], capture_output=True)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        # A screenshot gets its name only once it is complete.
        new = [f for f in os.listdir(".") if f.startswith("quantamirage-") and f.endswith(".png") and f not in before]
        if new:
            return new[0]
        time.sleep(0.02)
    return None


def same_screen(replay, script, shot):
    """Whether the replay of the same keys stops on the same screen."""
    subprocess.run([replay, "--keys", script, "--png", "want.png"], capture_output=True)
    r = subprocess.run(["compare", "-metric", "AE", shot, "want.png", "null:"], capture_output=True, text=True)
    return r.stderr.strip() == "0"


def run_point(binary, replay, point, how, limit_ms, x, verify):
    # A background job of a shell without job control ignores SIGINT; a
    # user's program in a terminal does not.
    # A virtual X server on a busy machine now and then resets a new
    # connection, and the program then takes the path for a missing display
    # (exit status 1 before any window): that start is made again.
    for attempt in range(3):
        proc = subprocess.Popen([binary, "--scale", "1"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        launched = time.monotonic()
        win = None
        while win is None and time.monotonic() - launched < 30 and proc.poll() is None:
            win = window_of(proc.pid)
            if win is None:
                time.sleep(0.01)
        if win is not None or proc.poll() != 1:
            break
    if win is None:
        if proc.poll() is not None:
            return "exited before its window with status %d: %s" % (proc.returncode, proc.stderr.read().decode())
        proc.kill()
        return "no window"
    subprocess.run(["xdotool", "windowfocus", "--sync", str(win)], capture_output=True)
    # Virtual time 0 is about when the window came up.
    t0 = launched + 0.05
    for at_ms, key in point["keys"]:
        delay = t0 + at_ms / 1000 - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        subprocess.run(["xdotool", "key", key], capture_output=True)
    delay = t0 + point["at_ms"] / 1000 - time.monotonic()
    if delay > 0:
        time.sleep(delay)
    if proc.poll() is not None:
        return "exited before the point with status %d" % proc.returncode
    # At a key wait the screen must be the replay's: the run followed it.
    shot = screenshot(set(os.listdir("."))) if verify and point["check"] else None
    if how == "close":
        win = window_of(proc.pid) or win
    start = time.monotonic()
    if how == "close":
        if not x.close_request(win):
            proc.kill()
            proc.wait()
            return "the window %d was gone before the close request" % win
    else:
        os.kill(proc.pid, signal.SIGTERM if how == "SIGTERM" else signal.SIGINT)
    # A blocking wait sees the exit at once; a timer ends a hang.
    killer = threading.Timer(HANG_S, proc.kill)
    killer.start()
    status = proc.wait()
    took = (time.monotonic() - start) * 1000
    killer.cancel()
    if took >= HANG_S * 1000:
        return "still running %d s after %s" % (HANG_S, how)
    err = proc.stderr.read().decode().strip()
    if status != 0:
        return "%s: exit status %d after %.0f ms (%s)" % (how, status, took, err)
    if limit_ms and took > limit_ms:
        return "%s: exit after %.0f ms (bound %d ms)" % (how, took, limit_ms)
    if verify and point["check"]:
        if not shot or not same_screen(replay, point["script"], shot):
            return "closed after %.0f ms, but the screen was not the replay's (%s)" % (took, shot or "no screenshot")
        os.remove(shot)
        return "ok %.0f, screen checked" % took
    return "ok %.0f" % took


def main():
    mode = sys.argv[1]
    if mode == "plan":
        replay, campaign, sample_all, out = sys.argv[2], sys.argv[3], sys.argv[4] == "all", sys.argv[5]
        tour = subprocess.run([campaign, "--tour-list"], capture_output=True, text=True).stdout.splitlines()
        points, seen = [], set()
        for line in tour:
            name, adapter, script = line.split("|", 2)
            if adapter != "vga":  # the desktop's own adapter only
                continue
            for q in plan(replay, name, script, sample_all, os.path.join(os.path.dirname(out), "variant.png")):
                # Paths share their beginnings: each point once.
                key = (q["at_ms"], tuple(map(tuple, q["keys"])))
                if key not in seen:
                    seen.add(key)
                    points.append(q)
        json.dump(points, open(out, "w"))
        print(len(points))
        return
    # worker: binary, replay, plan file, worker index, workers, bound in ms
    binary, replay, points = sys.argv[2], sys.argv[3], json.load(open(sys.argv[4]))
    index, workers, limit_ms = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
    verify = subprocess.run(["sh", "-c", "command -v compare"], capture_output=True).returncode == 0
    os.makedirs("worker%d" % index, exist_ok=True)
    os.chdir("worker%d" % index)
    x = X()
    hows = ["SIGTERM", "close", "SIGINT"]
    failures = 0
    for i in range(index, len(points), workers):
        p = points[i]
        how = hows[i % len(hows)]
        result = run_point(binary, replay, p, how, limit_ms, x, verify)
        tag = "%s, %s at %d ms (%s)" % (p["path"], p["what"], p["at_ms"], how)
        if result.startswith("ok "):
            ms, _, note = result[3:].partition(", ")
            print("ok %s ms: %s%s" % (ms, tag, ", " + note if note else ""), flush=True)
        else:
            print("FAIL: %s: %s" % (tag, result), flush=True)
            failures += 1
    sys.exit(1 if failures else 0)


main()
EOF

SAMPLE=${QM_QUIT_SAMPLE:-some}
JOBS=${QM_QUIT_JOBS:-4}
LIMIT=${QM_QUIT_LIMIT_MS:-0}
n=$(python3 "$TMP/quit.py" plan "$REPLAY" "$CAMPAIGN" "$SAMPLE" "$TMP/plan.json") || {
  echo "FAIL: could not plan the points"
  exit 1
}
echo "quit_anywhere: $n points, $JOBS virtual X servers"
pids=()
for ((j = 0; j < JOBS; j++)); do
  (cd "$TMP" && xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$TMP/quit.py" work "$BIN" "$REPLAY" "$TMP/plan.json" \
    "$j" "$JOBS" "$LIMIT" >"$TMP/worker$j.log" 2>&1) &
  pids+=($!)
done
status=0
for ((j = 0; j < JOBS; j++)); do
  wait "${pids[$j]}" || status=1
done
cat "$TMP"/worker*.log | sort -t: -k2
fails=$(cat "$TMP"/worker*.log | grep -c '^FAIL')
oks=$(cat "$TMP"/worker*.log | grep -c '^ok')
worst=$(sed -n 's/^ok \([0-9]*\) ms.*/\1/p' "$TMP"/worker*.log | sort -n | tail -1)
checked=$(cat "$TMP"/worker*.log | grep -c 'screen checked$')
echo "quit_anywhere: $oks of $n points closed cleanly (slowest exit ${worst:-?} ms; the screen at $checked key waits checked against the replay), $fails failed"
[ "$status" -eq 0 ] && [ "$oks" -eq "$n" ] || exit 1
exit 0
