#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Command line of qm-replay: usage errors, stop lines and exit statuses.
set -u
BIN="${QM_BUILD_DIR:?}/qm-replay"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run ARGS...: runs the binary; sets rc, out (stdout) and err (stderr).
run() {
  "$BIN" "$@" >"$TMP/out" 2>"$TMP/err"
  rc=$?
  out=$(cat "$TMP/out")
  err=$(cat "$TMP/err")
}

# usage NAME PATTERN ARGS...: exit 2, PATTERN (grep -E) and the usage text on stderr.
usage() {
  local name=$1 pattern=$2
  shift 2
  run "$@"
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, expected 2 (stderr: $err)"
  grep -qE -- "$pattern" <<<"$err" || fail "$name: stderr lacks /$pattern/: $err"
  grep -q '^usage: qm-replay' <<<"$err" || fail "$name: no usage on stderr"
}

# stops NAME STATUS LINE ARGS...: exit STATUS and LINE (grep -E, whole line) as
# the one line on stderr.
stops() {
  local name=$1 status=$2 line=$3
  shift 3
  run "$@"
  [ "$rc" -eq "$status" ] || fail "$name: exit $rc, expected $status (stderr: $err)"
  [ "$(wc -l <"$TMP/err")" -eq 1 ] || fail "$name: expected one line on stderr, got: $err"
  grep -qxE -- "$line" <<<"$err" || fail "$name: stderr is not /$line/: $err"
}

# --- usage errors ---
usage unknown-option 'unknown option --frobnicate' --frobnicate
usage unknown-adapter 'unknown adapter "mda"' --adapter mda
usage missing-value '--keys needs a value' --keys
usage stray-argument 'unexpected argument "abc"' abc
usage bad-max-ms '--max-ms' --max-ms 12x
usage negative-max-ms '--max-ms' --max-ms -5
usage unknown-trace-op 'unknown operation "Frob"' --trace-ops ReadKey,Frob
usage malformed-wait 'character 3 \(counting from 1\).*\{wait x\}' --keys 'ab{wait x}'
usage wait-without-number 'character 1 .*\{wait\}' --keys '{wait}'
usage malformed-repeat 'character 4 .*\{right\*\}' --keys '{{a{right*}'
usage zero-repeat 'character 1 .*\{up\*0\}' --keys '{up*0}'
usage unknown-name 'character 2 .*unknown key name \{foo\}' --keys 'x{foo}'
usage unterminated 'character 6 .*unterminated' --keys 'abcde{enter'
usage unreadable-keys-file 'cannot read keys file .*nothing-here' --keys-file "$TMP/nothing-here"
usage keys-file-is-dir 'cannot read keys file' --keys-file "$TMP"
printf 'ab\r\ncd{wait 1}\nxy{bogus}\n' >"$TMP/bad.keys"
usage keys-file-position 'bad.keys: line 3, column 3: unknown key name \{bogus\}' --keys-file "$TMP/bad.keys"
usage unwritable-trace "cannot write $TMP/no/dir/t.txt" --trace "$TMP/no/dir/t.txt"
usage unwritable-transcript "cannot write $TMP/no/dir/s.txt" --transcript "$TMP/no/dir/s.txt"
usage unwritable-png "cannot write $TMP/no/dir/p.png" --png "$TMP/no/dir/p.png"
usage png-is-dir "cannot write $TMP: is a directory" --png "$TMP"

# Limits of a script: refused past them, having read only a little past the
# size limit; the figures are named.
usage too-many-keys 'character 16 .*more than the limit of 1000000 keys' --keys '{right*999999}ab'
usage too-many-repeats 'character 12 .*more than the limit of 1000000 keys' --keys '{up*999999}{up*2}'
head -c 1048577 /dev/zero | tr '\0' a >"$TMP/big.keys"
usage keys-file-too-big 'big.keys is larger than the limit of 1048576 bytes' --keys-file "$TMP/big.keys"
usage endless-keys-file 'larger than the limit of 1048576 bytes' --keys-file /dev/zero
stops keys-at-the-limit 0 'qm-replay: waiting for a key after [0-9]+ keys at [0-9]+ ms' --keys '{right*999999}a'

# What a message quotes is escaped and shortened.
usage escaped-name 'unknown key name \{\\x1b\]2;owned\\x07\\x1b\[2J\}' --keys $'{\e]2;owned\a\e[2J}'
grep -q $'\e' <<<"$err" && fail "escaped-name: an escape character reached the terminal"
usage shortened-name 'unknown key name \{x{57}\.\.\.\}$' --keys "{$(printf 'x%.0s' $(seq 5000))}"
usage escaped-path 'cannot read keys file a\\x1b\[2Jb' --keys-file $'a\e[2Jb'

# A usage error is found before any output file is created.
usage no-output-on-error 'unknown key name' --trace "$TMP/t0.txt" --png "$TMP/p0.png" --keys '{nope}'
[ ! -e "$TMP/t0.txt" ] && [ ! -e "$TMP/p0.png" ] || fail "no-output-on-error: output file created"

run --help
[ "$rc" -eq 0 ] && grep -q '^usage: qm-replay' <<<"$out" || fail "--help: exit $rc, stdout: $out"
run --version
[ "$rc" -eq 0 ] && grep -q '^qm-replay [0-9]' <<<"$out" || fail "--version: exit $rc, stdout: $out"

# --- stop lines and exit statuses ---
stops empty-script 0 'qm-replay: waiting for a key after 0 keys at [0-9]+ ms'
stops waiting-after-keys 0 'qm-replay: waiting for a key after 2 keys at [0-9]+ ms' --keys '{enter}{enter}'
stops quit-from-menu 0 'qm-replay: program ended with exit code 0 at [0-9]+ ms' --keys '{enter}{enter}q'
stops option-equals-form 0 'qm-replay: program ended with exit code 0 at [0-9]+ ms' --keys='{enter}{enter}q'
stops no-adapter 1 'qm-replay: program ended with exit code 1 at [0-9]+ ms' --adapter none --keys '{enter}'
grep -q '^GRAPHRESULT  ' <<<"$out" || fail "no-adapter: standard output is: $out"
stops no-adapter-waits 0 'qm-replay: waiting for a key after 0 keys at [0-9]+ ms' --adapter none
# The first key would come after the limit: the clock stops at the limit.
stops time-limit 3 'qm-replay: virtual time limit at 20000 ms' --keys '{wait 50000}{enter}' --max-ms 20000
stops time-limit-zero 3 'qm-replay: virtual time limit at 0 ms' --keys '{enter}{enter}q' --max-ms 0

# The wait moves the clock: the stop comes after the waited key's time.
stops waited-key-time 0 'qm-replay: waiting for a key after 2 keys at [0-9]+ ms' --keys '{enter}{wait 7000}{enter}'
t=$(sed -E 's/.* at ([0-9]+) ms$/\1/' <<<"$err")
[ "$t" -ge 7000 ] || fail "waited-key-time: stopped at $t ms, before the key's time"

# Line breaks in a keys file are ignored, even inside a name.
printf '{enter}\r\n{ent\ner}\nq\n' >"$TMP/quit.keys"
stops keys-file 0 'qm-replay: program ended with exit code 0 at [0-9]+ ms' --keys-file "$TMP/quit.keys"

# Trace on standard output, limited to ReadKey.
stops trace-stdout 0 'qm-replay: program ended with exit code 0 at [0-9]+ ms' \
  --trace - --trace-ops ReadKey --keys '{enter}{enter}q'
[ -n "$out" ] || fail "trace-stdout: empty trace"
grep -qvE '^[0-9]+ ReadKey [0-9]+$' <<<"$out" && fail "trace-stdout: lines other than ReadKey: $out"
[ "$(tail -n 1 <<<"$out" | cut -d' ' -f2-)" = "ReadKey 113" ] || fail "trace-stdout: last line: $(tail -n 1 <<<"$out")"

# Trace and transcript files are written; the default trace leaves out PutPixel.
stops trace-file 0 'qm-replay: waiting for a key after 2 keys at [0-9]+ ms' \
  --trace "$TMP/trace.txt" --transcript "$TMP/pages.txt" --keys '{enter}{enter}'
grep -q '^0 RegisterBGIdriver "CGA" ' "$TMP/trace.txt" || fail "trace-file: no registration line"
grep -q ' PutPixel ' "$TMP/trace.txt" && fail "trace-file: PutPixel traced by default"
[ -f "$TMP/pages.txt" ] || fail "trace-file: no transcript file"

# PNG of the screen, one image pixel per screen pixel.
for mode in vga:640x480 ega:640x350 cga:320x200; do
  adapter=${mode%%:*}
  size=${mode#*:}
  stops "png-$adapter" 0 'qm-replay: waiting for a key after 1 keys at [0-9]+ ms' \
    --adapter "$adapter" --keys '{enter}' --png "$TMP/$adapter.png"
  if command -v identify >/dev/null; then
    got=$(identify -format '%m %wx%h' "$TMP/$adapter.png" 2>&1)
    [ "$got" = "PNG $size" ] || fail "png-$adapter: identify says: $got"
  else
    [ -s "$TMP/$adapter.png" ] || fail "png-$adapter: no PNG written"
  fi
done
ls "$TMP" | grep -q 'png\.' && fail "png: temporary file left behind: $(ls "$TMP")"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
