#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The falling tone of the photon game's catch animation, as the desktop
# program plays it: under a virtual X server, with SDL's disk audio driver
# recording the speaker, real key events take the difficult fight to a heat
# the user wins; after its scores one more key starts the catch animation.
# The recording must hold a tone falling from about 995 to 525 Hz over about
# a second, then, half a second later, five short 600 Hz clicks.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh" xvfb-run xdotool compare python3

if [ "${1:-}" != --in-x ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-x
  exit $?
fi

# ======== inside xvfb-run ========
TMP=$(mktemp -d)
PID=
cleanup() {
  [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
cd "$TMP" || exit 1
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$TMP/speaker.raw"

# The screens to wait for, from the replay: the first heat's scores (eleven
# Ups typed with the Space that starts the fight), then the second heat's,
# after the key that dismisses the first and the catch animation.
SCRIPT='{enter}{enter}b{enter}22{space}{up*11}'
"$REPLAY" --keys "$SCRIPT" --png scores1.png 2>/dev/null || fail "replay to the first scores"
"$REPLAY" --keys "$SCRIPT{wait 8000}x" --png scores2.png 2>/dev/null || fail "replay to the second scores"

"$BIN" --scale 1 >out 2>err &
PID=$!
WIN=
for ((i = 0; i < 1200; i++)); do
  WIN=$(xdotool search --all --pid "$PID" --name '^QUANTAMIRAGE$' 2>/dev/null | head -1)
  [ -n "$WIN" ] && break
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.05
done
[ -n "$WIN" ] || fail "no window: $(cat err)"
xdotool windowfocus --sync "$WIN" 2>/dev/null
grep -q 'no audio device' err && fail "the disk audio driver did not open: $(cat err)"

# reach WANT: F12 until the screenshot equals WANT; fails after 30 s.
reach() {
  local want=$1 deadline=$((SECONDS + 30)) n shot
  while [ "$SECONDS" -lt "$deadline" ]; do
    n=$(ls quantamirage-*.png 2>/dev/null | wc -l)
    xdotool key F12
    for ((i = 0; i < 100; i++)); do
      [ "$(ls quantamirage-*.png 2>/dev/null | wc -l)" -gt "$n" ] && break
      sleep 0.05
    done
    shot=$(ls -t quantamirage-*.png 2>/dev/null | head -1)
    if [ -n "$shot" ] && [ "$(compare -metric AE "$shot" "$want" null: 2>&1)" = 0 ]; then
      rm -f quantamirage-*.png
      return 0
    fi
    rm -f quantamirage-*.png
    sleep 0.2
  done
  fail "the screen never showed $want"
}

xdotool key --delay 40 Return Return b Return 2 2 space Up Up Up Up Up Up Up Up Up Up Up
reach scores1.png
xdotool key x
reach scores2.png
kill -TERM "$PID"
for ((i = 0; i < 100; i++)); do kill -0 "$PID" 2>/dev/null || break; sleep 0.05; done
wait "$PID"
rc=$?
PID=
[ "$rc" -eq 0 ] || fail "SIGTERM: exit $rc"
[ -s speaker.raw ] || fail "nothing recorded"

# The speaker's stream: 16-bit signed samples in the machine's order, mono,
# 48000 a second (the format the desktop back end asks for; the disk driver takes
# it as asked). Tones are runs of non-zero samples; the pitch of a stretch
# is its sign changes over twice its length.
python3 - speaker.raw <<'EOF'
import array, sys

RATE = 48000
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    data = f.read()
samples.frombytes(data[: len(data) // 2 * 2])

# Runs of sound, bridging gaps shorter than 2 ms (the ramp's quiet edges).
runs, start, quiet = [], None, 0
for i, s in enumerate(samples):
    if s != 0:
        if start is None:
            start = i
        quiet = 0
    elif start is not None:
        quiet += 1
        if quiet > RATE // 500:
            runs.append((start, i - quiet + 1))
            start, quiet = None, 0
if start is not None:
    runs.append((start, len(samples)))

def changes(a, b):
    seg = [s for s in samples[a:b] if s != 0]
    return sum(1 for x, y in zip(seg, seg[1:]) if (x > 0) != (y > 0))

def pitch(a, b):
    return changes(a, b) / 2 / ((b - a) / RATE)

def fail(msg):
    print("FAIL:", msg)
    print("runs (ms):", [(round(a * 1000 / RATE), round((b - a) * 1000 / RATE)) for a, b in runs])
    sys.exit(1)

if not runs:
    fail("the recording is silent")
sweep = max(runs, key=lambda r: r[1] - r[0])
a, b = sweep
length_ms = (b - a) * 1000 / RATE
# Real-time bounds are loose: on a loaded machine the pacing runs late.
if not 700 <= length_ms <= 2500:
    fail(f"the longest tone lasts {length_ms:.0f} ms, expected about 970")

window = RATE * 40 // 1000
pitches = [pitch(i, i + window) for i in range(a + window, b - 2 * window, window)]
print("falling tone, 40 ms windows (Hz):", " ".join(f"{p:.0f}" for p in pitches))
first, last = pitches[0], pitches[-1]
if not 940 <= first <= 1000:
    fail(f"the tone starts at {first:.0f} Hz, expected about 980")
if not 510 <= last <= 600:
    fail(f"the tone ends at {last:.0f} Hz, expected about 540")
for p, q in zip(pitches, pitches[1:]):
    if q > p + 15:
        fail(f"the pitch rises from {p:.0f} to {q:.0f} Hz")

# After half a second of silence the packet drops in five steps, a short
# 600 Hz click each (about 11 ms; two may run together when a click's end
# and the next one's start fall into one callback).
clicks = [r for r in runs if r[0] > b]
click_ms = sum(e - s for s, e in clicks) * 1000 / RATE
if not clicks or not 10 <= click_ms <= 150:
    fail(f"{click_ms:.0f} ms of clicks after the falling tone, expected about 55")
gap_ms = (clicks[0][0] - b) * 1000 / RATE
if not 250 <= gap_ms <= 1500:
    fail(f"the clicks start {gap_ms:.0f} ms after the tone, expected about 500")
# A run of k half cycles has k - 1 sign changes.
click_hz = sum(changes(*c) + 1 for c in clicks) / 2 / (click_ms / 1000)
if not 540 <= click_hz <= 660:
    fail(f"clicks at {click_hz:.0f} Hz, expected 600")
print(f"catch animation: {length_ms:.0f} ms falling from {first:.0f} to {last:.0f} Hz, "
      f"then {click_ms:.0f} ms of clicks at {click_hz:.0f} Hz")
EOF
