#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The performance figures in one table, against their targets: the headless
# tour of every menu path (virtual time / wall time), the desktop program's
# CPU use at a key wait and during an animation (at scale 1 and at the default
# scale, against a bare SDL2 loop presenting full frames), the wall time of
# Delay-paced sequences (also at speed x4) against their nominal time,
# start-up to the first presented frame, how fast the program ends when
# closed, peak memory, the window's size on a 1024 x 768 desktop, and the web
# page's CPU use (animating and at a key wait) and download size against a
# bare page in the same browser run. The desktop figures are taken under a
# virtual X server (xvfb-run) with SDL_AUDIODRIVER=dummy.
#
#   bench/run.sh [BUILD_DIR]      (default: build; needs qm_bench, qm-replay,
#                                  qm_campaign, quantamirage, qm_desktop_bench)
set -u
BUILD=$(realpath "${1:-${QM_BUILD_DIR:-build}}")
SRC=$(cd "$(dirname "$0")/.." && pwd)
for bin in qm_bench qm-replay qm_campaign quantamirage qm_desktop_bench; do
  [ -x "$BUILD/$bin" ] || {
    echo "no $BUILD/$bin: build it first" >&2
    exit 2
  }
done
for tool in xvfb-run xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || {
    echo "$tool is needed" >&2
    exit 2
  }
done
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export SDL_AUDIODRIVER=dummy

# ---- headless ----
"$BUILD/qm_bench" --benchmark_filter='^BM_TourWhole' --benchmark_format=json >"$TMP/tour.json" 2>/dev/null
speedup=$(sed -n 's/.*"speedup": \([0-9.e+]*\).*/\1/p' "$TMP/tour.json" | head -1)
tour_s=$(sed -n 's/.*"virtual_s": \([0-9.e+]*\).*/\1/p' "$TMP/tour.json" | head -1)
"$BUILD/qm_bench" --benchmark_filter='^BM_PhotonBuildUp' --benchmark_format=json >"$TMP/photons.json" 2>/dev/null
photon_first=$(sed -n 's/.*"first_us": \([0-9.e+]*\).*/\1/p' "$TMP/photons.json" | head -1)
photon_late=$(sed -n 's/.*"late_us": \([0-9.e+]*\).*/\1/p' "$TMP/photons.json" | head -1)
photon_ratio=$(awk -v a="$photon_first" -v b="$photon_late" 'BEGIN { if (a > 0) printf "%.2f", b / a }')

replay_kb=0
while IFS='|' read -r _ adapter keys; do
  kb=$(/usr/bin/time -f '%M' "$BUILD/qm-replay" --adapter "$adapter" --keys "$keys" 2>&1 >/dev/null | tail -1)
  [ "$kb" -gt "$replay_kb" ] && replay_kb=$kb
done < <("$BUILD/qm_campaign" --tour-list)

# ---- desktop, under a virtual X server ----
cat >"$TMP/desktop.sh" <<EOF
for i in 1 2 3 4 5; do "$BUILD/qm_desktop_bench" --startup \$(date +%s%N); done >"$TMP/startup.txt" 2>&1
"$BUILD/qm_desktop_bench" --paced >"$TMP/paced.txt" 2>&1
CPU_WAIT_SECONDS=10 bash "$SRC/bench/desktop_cpu.sh" --in-x "$BUILD/quantamirage" >"$TMP/cpu.txt" 2>&1
EOF
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$TMP/desktop.sh"

startup=$(sed -n 's/^startup_ms //p' "$TMP/startup.txt" | sort -n | sed -n 3p)
startup_max=$(sed -n 's/^startup_ms //p' "$TMP/startup.txt" | sort -n | tail -1)
cpu_wait=$(sed -n 's/^desktop CPU at key wait: \([0-9.]*\) %.*/\1/p' "$TMP/cpu.txt")
cpu_anim=$(sed -n 's/^desktop CPU during an animation: \([0-9.]*\) %.*/\1/p' "$TMP/cpu.txt")
cpu_wait_default=$(sed -n 's/^desktop CPU at key wait, default scale: \([0-9.]*\) %.*/\1/p' "$TMP/cpu.txt")
cpu_anim_default=$(sed -n 's/^desktop CPU during an animation, default scale x[0-9]*: \([0-9.]*\) %.*/\1/p' "$TMP/cpu.txt")
default_scale=$(sed -n 's/^desktop CPU during an animation, default scale x\([0-9]*\):.*/\1/p' "$TMP/cpu.txt")
cpu_bare=$(sed -n 's/^bare SDL2 loop presenting full frames, scale x[0-9]*: \([0-9.]*\) %.*/\1/p' "$TMP/cpu.txt")
# The animation's share of the bare loop's CPU, as 1/N.
cpu_stream=$(sed -n 's/^desktop CPU while streaming photons, default scale x[0-9]*: \([0-9.]*\) %.*/\1/p' "$TMP/cpu.txt")
stream_ratio=$(awk -v a="$cpu_stream" -v b="$cpu_bare" 'BEGIN { if (a > 0 && b > 0) printf "%.0f", b / a }')
bare_ratio=$(awk -v a="$cpu_anim_default" -v b="$cpu_bare" 'BEGIN { if (a > 0 && b > 0) printf "%.0f", b / a }')
desktop_kb=$(sed -n 's/^desktop peak memory: \([0-9]*\) kB/\1/p' "$TMP/cpu.txt")
bench_kb=$(sed -n 's/^peak_rss_kb //p' "$TMP/paced.txt")
[ "${bench_kb:-0}" -gt "${desktop_kb:-0}" ] && desktop_kb=$bench_kb
paced_worst=$(sed -n 's/^paced .*|\(.*\)$/\1/p' "$TMP/paced.txt" | tr -d '+' | awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a } END { printf "%.2f", m }')

# ---- the desktop window on a 1024 x 768 projector desktop ----
cat >"$TMP/window.sh" <<EOF
"$BUILD/quantamirage" --mute >/dev/null 2>&1 &
pid=\$!
for i in \$(seq 1 600); do
  win=\$(xdotool search --onlyvisible --pid \$pid --name '^QUANTAMIRAGE' 2>/dev/null | head -1)
  [ -n "\$win" ] && break
  sleep 0.05
done
[ -n "\$win" ] && xdotool getwindowgeometry "\$win" | sed -n 's/.*Geometry: //p'
kill \$pid
wait \$pid 2>/dev/null
EOF
window_1024=$(xvfb-run -a -s "-screen 0 1024x768x24" bash "$TMP/window.sh")

# ---- the web page against a bare page, in one browser run ----
# (when the page is built, make web, and the browser tests' modules are in)
SITE=${QM_WEB_SITE:-$SRC/build-web/site}
if [ -f "$SITE/quantamirage.wasm" ] && [ -d "$SRC/tests/web/node_modules/playwright-core" ] && command -v chromium >/dev/null; then
  (cd "$SRC/tests/web" && QM_WEB_SITE=$SITE node cost.mjs) >"$TMP/web.txt" 2>&1
fi
web() { sed -n "s/^web $1: \([0-9.]*\).*/\1/p" "$TMP/web.txt" 2>/dev/null; }
web_anim=$(web 'CPU animating')
web_bare=$(web 'bare page animating')
web_presents=$(web 'presents animating')
web_wait=$(web 'CPU at a key wait')
web_stopped=$(web 'bare page stopped')
web_kb=$(web 'download gzip')
web_parts=$(sed -n 's/^web download parts: wasm \([0-9.]*\) KB, quantamirage.js \([0-9.]*\) KB, page files \([0-9.]*\) KB/\1 + \2 + \3 KB/p' "$TMP/web.txt" 2>/dev/null)
web_share=$(awk -v a="$web_anim" -v b="$web_bare" 'BEGIN { if (a != "" && b > 0) printf "%.2f", a / b }')

# ---- how fast the desktop program ends ----
# Closed at the sampled points of every menu path (the quit-anywhere test,
# with the bound), and a signal just before its event wait blocks.
QM_SOURCE_DIR=$SRC QM_BUILD_DIR=$BUILD QM_QUIT_LIMIT_MS=100 bash "$SRC/tests/scripts/quit_anywhere.sh" >"$TMP/quit.txt" 2>&1
quit_worst=$(sed -n 's/.*slowest exit \([0-9]*\) ms.*/\1/p' "$TMP/quit.txt")
quit_over=$(grep -c 'bound 100 ms' "$TMP/quit.txt")
QM_SOURCE_DIR=$SRC QM_BUILD_DIR=$BUILD bash "$SRC/tests/scripts/signal_before_wait.sh" >"$TMP/signal.txt" 2>&1
signal_worst=$(sed -n 's/^ok: .* after \([0-9]*\) ms$/\1/p' "$TMP/signal.txt" | sort -n | tail -1)

# ---- the table ----
# check VALUE OP LIMIT: "ok" or "MISSED" (empty VALUE: "n/a").
check() {
  [ -n "$1" ] || {
    echo "n/a"
    return
  }
  awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN { ok = op == "<=" ? v <= l : v >= l; print ok ? "ok" : "MISSED" }'
}
row() { printf '%-50s %-14s %-12s %s\n' "$1" "$2" "$3" "$4"; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo "Machine: ${cpu:-unknown CPU}, $(nproc) logical CPUs, $(uname -sr)"
echo
row "figure" "measured" "target" ""
row "headless tour, virtual / wall time" "$(printf '%.0f x' "${speedup:-0}")" ">= 1000 x" "$(check "$speedup" '>=' 1000)"
row "  (the tour: $(printf '%.0f' "${tour_s:-0}") s of virtual time)" "" "" ""
row "headless photon lab, photons 1-1000" "$(printf '%.2f us' "${photon_first:-0}")" "-" ""
row "  photons 99001-100000, per photon" "$(printf '%.2f us' "${photon_late:-0}")" "" ""
row "  the full plate against the empty one" "${photon_ratio:-?} x" "<= 1.2 x" "$(check "$photon_ratio" '<=' 1.2)"
row "desktop CPU at a key wait" "${cpu_wait:-?} %" "<= 0.5 %" "$(check "$cpu_wait" '<=' 0.5)"
row "desktop CPU during an animation, scale 1" "${cpu_anim:-?} %" "-" ""
row "desktop CPU during an animation, default x${default_scale:-?}" "${cpu_anim_default:-?} %" "<= 2 %" "$(check "$cpu_anim_default" '<=' 2)"
row "  bare SDL2 loop, full frames at 60/s, same size" "${cpu_bare:-?} %" "" ""
row "  the animation against the bare loop" "1/${bare_ratio:-?}" ">= 1/25" "$(check "$bare_ratio" '>=' 25)"
row "desktop CPU while streaming photons, default" "${cpu_stream:-?} %" "-" ""
row "  the stream against the bare loop" "1/${stream_ratio:-?}" ">= 1/25" "$(check "$stream_ratio" '>=' 25)"
row "desktop CPU at a key wait, default scale" "${cpu_wait_default:-?} %" "<= 0.5 %" "$(check "$cpu_wait_default" '<=' 0.5)"
row "Delay-paced sequences, worst deviation" "${paced_worst:-?} %" "<= 3 %" "$(check "$paced_worst" '<=' 3)"
row "  (each: wall time, nominal time, deviation)" "" "" ""
while IFS='|' read -r name nominal wall dev; do
  row "  ${name#paced }" "$wall ms" "$nominal ms" "$dev %"
done < <(grep '^paced ' "$TMP/paced.txt")
row "start-up to first frame, median of 5" "${startup:-?} ms" "<= 100 ms" "$(check "$startup" '<=' 100)"
row "  slowest of the 5" "${startup_max:-?} ms" "" ""
row "desktop exit after a close, slowest point" "${quit_worst:-?} ms" "<= 100 ms" "$(check "$quit_worst" '<=' 100)"
row "  (points over 100 ms)" "${quit_over:-?}" "" ""
row "desktop exit, signal before the wait" "${signal_worst:-?} ms" "<= 100 ms" "$(check "$signal_worst" '<=' 100)"
row "desktop window on a 1024x768 screen" "${window_1024:-?}" "960x720" "$([ "$window_1024" = 960x720 ] && echo ok || echo MISSED)"
row "web CPU during an animation (browser, all)" "${web_anim:-?} %" "" ""
row "  frames shown a second" "${web_presents:-?}" "" ""
row "  bare page, a full frame every frame" "${web_bare:-?} %" "" ""
row "  the animation against the bare page" "${web_share:-?}" "<= 0.25" "$(check "$web_share" '<=' 0.25)"
row "web CPU at a key wait (browser, all)" "${web_wait:-?} %" "<= ${web_stopped:-?} %" "$(check "$web_wait" '<=' "${web_stopped:-0}")"
row "web download, gzip" "${web_kb:-?} KB" "<= 150 KB" "$(check "$web_kb" '<=' 150)"
row "  module + emcc's script + page files" "${web_parts:-?}" "" ""
row "peak memory, qm-replay (any tour path)" "$(mb "$replay_kb")" "<= 30 MB" "$(check "$replay_kb" '<=' 30720)"
row "peak memory, desktop" "$(mb "${desktop_kb:-0}")" "<= 30 MB" "$(check "$desktop_kb" '<=' 30720)"
