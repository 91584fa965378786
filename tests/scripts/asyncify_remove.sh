#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/asyncify_remove.py lists for Asyncify to leave alone only functions
# that can never be on the stack at a sleep. A small module holds each way a
# call can reach one: directly, through an invoke with a constant index or
# with an index a merged function is given, through a function pointer, and
# past the hand-kept list.
set -u
cd "${QM_SOURCE_DIR:?}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/m.wat" <<'WAT'
(module
 (type $v (func (param i32)))
 (import "env" "emscripten_sleep" (func $emscripten_sleep (param i32)))
 (import "env" "qm_js_wait_key" (func $qm_js_wait_key (param i32)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (table 4 4 funcref)
 (elem (i32.const 1) $sleeps $quiet $waits)
 (func $sleeps (param $0 i32) (call $emscripten_sleep (local.get $0)))
 (func $waits (param $0 i32) (call $qm_js_wait_key (local.get $0)))
 (func $quiet (param $0 i32))
 (func $invokes_sleeps (call $invoke_vi (i32.const 1) (i32.const 0)))
 (func $invokes_quiet (call $invoke_vi (i32.const 2) (i32.const 0)))
 (func $by_pointer (param $0 i32) (call_indirect (type $v) (i32.const 0) (local.get $0)))
 (func $merged (param $0 i32) (call $invoke_vi (local.get $0) (i32.const 0)))
 (func $merged_quiet (call $merged (i32.const 2)))
 (func $merged_other (param $0 i32) (call $other (local.get $0)))
 (func $other (param $0 i32) (call $invoke_vi (local.get $0) (i32.const 0)))
 (func $other_quiet (call $other (i32.const 2)))
 (func $reassigned (param $0 i32) (local.set $0 (i32.const 3)) (call $invoke_vi (local.get $0) (i32.const 0)))
 (func $reassigned_quiet (call $reassigned (i32.const 2)))
 (func $kept_library (param $0 i32) (call_indirect (type $v) (i32.const 0) (local.get $0)))
 (func $uses_library (call $kept_library (i32.const 1)))
 (func $main (call $invokes_sleeps) (call $merged_quiet))
 (export "main" (func $main))
)
WAT
printf '#include <emscripten.h>\nEM_ASYNC_JS(void, qm_js_wait_key, (int ms), { });\n' >"$tmp/device.cpp"
echo '["kept_*"]' >"$tmp/kept.json"
wasm-as --debuginfo "$tmp/m.wat" -o "$tmp/m.wasm" || exit 1
python3 tools/asyncify_remove.py "$(command -v wasm-dis)" "$tmp/m.wasm" "$tmp/kept.json" "$tmp/out.json" \
  "$tmp/device.cpp" >/dev/null || exit 1

status=0
listed=$(python3 -c 'import json, sys; print(" ".join(json.load(open(sys.argv[1]))))' "$tmp/out.json")
# name, and whether it may sleep
while read -r name sleeps; do
  case " $listed " in
    *" $name "*) left=no ;;
    *) left=yes ;;
  esac
  if [ "$left" != "$sleeps" ]; then
    echo "$name: may sleep $sleeps, but instrumented $left"
    status=1
  fi
done <<'CASES'
sleeps yes
waits yes
quiet no
invokes_sleeps yes
invokes_quiet no
by_pointer yes
merged no
merged_quiet no
other yes
merged_other yes
other_quiet yes
reassigned yes
reassigned_quiet yes
uses_library no
main yes
CASES
case " $listed " in *" kept_* "*) ;; *) echo "the hand-kept patterns are not listed"; status=1 ;; esac
[ $status = 0 ] && echo "asyncify_remove: ok"
exit $status
