#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How qm-replay writes its outputs (--png, --trace, --transcript). A regular
# file with one link is replaced by a complete new file renamed over it, with
# its mode (through a symlink, at the link's target; the link stays); a hard
# link, a device or a FIFO is written into; a file the user may not write is
# refused before the run and left as it was; any name the file system takes
# works; nothing is left beside the target; and one file given to two
# outputs is a usage error.
set -u
BIN="${QM_BUILD_DIR:?}/qm-replay"
TMP=$(mktemp -d)
READERS=()
cleanup() {
  for p in "${READERS[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$TMP"
}
trap cleanup EXIT
cd "$TMP" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

KEYS='{enter}'  # the introduction page: a transcript page and a screen

# run ARGS...: runs qm-replay; sets rc and err.
run() {
  "$BIN" --keys "$KEYS" "$@" >"$TMP/out.txt" 2>"$TMP/err.txt"
  rc=$?
  err=$(cat "$TMP/err.txt")
}

# is_output OPTION FILE: FILE holds what OPTION writes.
is_output() {
  case $1 in
    --png) [ "$(head -c 4 "$2" | tail -c 3)" = PNG ] ;;
    --trace) grep -q '^0 RegisterBGIdriver ' "$2" ;;
    --transcript) grep -q '^--- page ' "$2" ;;
  esac
}

# ---- each kind of target, for each output ----
# A case: its name, then a command that makes the target "t" in a fresh
# folder, and one that checks afterwards what is at the path.
# Then how the file at the end of the path changed: "new" inode (replaced),
# the "same" inode (written in place), or "-" where nothing was there.
TARGETS=(
  "new file|:|[ -f t ] && [ ! -L t ]|-"
  "symlink to a file|echo old >real; ln -s real t|[ -L t ] && [ \"\$(readlink t)\" = real ]|new"
  "dangling symlink|ln -s made t|[ -L t ] && [ -f made ]|-"
  "symlink into another folder|mkdir d; ln -s d/real t|[ -L t ] && [ -f d/real ]|-"
  "hard link|echo old >t; ln t other|[ \"\$(stat -c %i t)\" = \"\$(stat -c %i other)\" ] && cmp -s t other|same"
  "file of mode 600|echo old >t; chmod 600 t|[ \"\$(stat -c %a t)\" = 600 ]|new"
)
for opt in --png --trace --transcript; do
  for case in "${TARGETS[@]}"; do
    IFS='|' read -r name setup check inode <<<"$case"
    rm -rf work && mkdir work && cd work || exit 1
    eval "$setup"
    before=$(stat -L -c %i t 2>/dev/null)
    run "$opt" t
    if [ "$rc" -ne 0 ]; then
      fail "$opt to a $name: exit $rc ($err)"
    else
      eval "$check" || fail "$opt to a $name: the target is not as it was: $(ls -l)"
      is_output "$opt" t || fail "$opt to a $name: no output through the path"
      after=$(stat -L -c %i t)
      case $inode in
        new) [ "$after" != "$before" ] || fail "$opt to a $name: written in place, not replaced" ;;
        same) [ "$after" = "$before" ] || fail "$opt to a $name: the file was replaced" ;;
      esac
    fi
    cd .. || exit 1
  done
done
ls -A work | grep -qvE '^(t|real|made|d|other)$' && fail "files left beside the targets: $(ls -A work)"

# ---- devices and FIFOs are written into ----
for opt in --png --trace --transcript; do
  run "$opt" /dev/null
  [ "$rc" -eq 0 ] || fail "$opt /dev/null: exit $rc ($err)"
  [ -c /dev/null ] || fail "$opt /dev/null: /dev/null is no longer a device"
  ls -A /dev | grep -q '^null\.' && fail "$opt /dev/null: a file was made in /dev: $(ls -A /dev | grep '^null\.')"

  # A full device: the run's outputs fail after it, with the documented status.
  run "$opt" /dev/full
  [ "$rc" -eq 4 ] || fail "$opt /dev/full: exit $rc, expected 4"
  grep -q '/dev/full: No space left on device' <<<"$err" || fail "$opt /dev/full: stderr: $err"
  [ -c /dev/full ] || fail "$opt /dev/full: /dev/full is no longer a device"

  rm -f fifo got && mkfifo fifo
  timeout 60 cat fifo >got &
  READERS+=($!)
  run "$opt" fifo
  wait "${READERS[-1]}"
  [ "$rc" -eq 0 ] || fail "$opt to a FIFO: exit $rc ($err)"
  [ -p fifo ] || fail "$opt to a FIFO: it is no longer a FIFO"
  is_output "$opt" got || fail "$opt to a FIFO: the reader did not get the output"
done

# ---- names the file system takes ----
long=$(printf 'n%.0s' $(seq 251))
for opt in --png --trace --transcript; do
  rm -f "$long".out
  run "$opt" "$long.out"  # 255 characters, the most a name may have
  [ "$rc" -eq 0 ] || fail "$opt with a 255-character name: exit $rc ($err)"
  is_output "$opt" "$long.out" || fail "$opt with a 255-character name: not written"
done
rm -f "$long".out

# ---- refused before the run, leaving what was there ----
# A case: its name, the setup, the options, what stderr must say.
REFUSED=(
  "a folder|mkdir folder|--png folder|cannot write folder: is a directory"
  "a missing folder|:|--trace missing/t.txt|cannot write missing/t.txt: No such file or directory"
  "a name too long|:|--transcript ${long}xxxxx|File name too long"
  "one file twice|:|--trace f --transcript f|--trace and --transcript name the same file f"
  "one file, two spellings|:|--trace g --png ./g|--trace g and --png ./g are the same file"
  "a symlink and its target|echo keep >target; ln -s target link|--png target --transcript link|--png target and --transcript link are the same file"
  "a dangling symlink and its target|ln -s later dangling|--trace dangling --png later|--trace dangling and --png later are the same file"
  "two hard links|echo keep >h1; ln h1 h2|--trace h1 --transcript h2|--trace h1 and --transcript h2 are the same file"
  "a file in a folder through a symlink|mkdir -p sub; ln -s sub alias|--png sub/x.png --trace alias/x.png|--trace alias/x.png and --png sub/x.png are the same file"
)
for case in "${REFUSED[@]}"; do
  IFS='|' read -r name setup args want <<<"$case"
  rm -rf work && mkdir work && cd work || exit 1
  eval "$setup"
  listing=$(ls -lA --time-style=+%s.%N)
  # shellcheck disable=SC2086
  run $args
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, expected 2 ($err)"
  grep -qF -- "$want" <<<"$err" || fail "$name: stderr lacks '$want': $err"
  [ "$(tail -n 1 <<<"$err")" = "Try 'qm-replay --help'." ] || fail "$name: no pointer to --help: $err"
  [ "$(ls -lA --time-style=+%s.%N)" = "$listing" ] || fail "$name: the folder changed: $(ls -lA)"
  cd .. || exit 1
done

# Standard output and devices take any number of outputs.
run --trace - --transcript -
[ "$rc" -eq 0 ] || fail "--trace - --transcript -: exit $rc ($err)"
run --trace /dev/null --transcript /dev/null --png /dev/null
[ "$rc" -eq 0 ] || fail "/dev/null for every output: exit $rc ($err)"

# A file its user may not write: refused before the run and left as it was.
# Root may write any file, so this runs as another user where it can; root
# itself writes into it as into any file.
mkdir -m 777 shared && echo keep >shared/ro && chmod 444 shared/ro
chmod 711 "$TMP"
as_user=()
[ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
  for opt in --png --trace --transcript; do
    "${as_user[@]}" "$BIN" --keys "$KEYS" "$opt" shared/ro >/dev/null 2>err.txt
    rc=$?
    [ "$rc" -eq 2 ] || fail "$opt to a read-only file: exit $rc, expected 2 ($(cat err.txt))"
    grep -q 'cannot write shared/ro: Permission denied' err.txt || fail "$opt to a read-only file: stderr: $(cat err.txt)"
    [ "$(cat shared/ro)" = keep ] && [ "$(stat -c %a shared/ro)" = 444 ] || fail "$opt to a read-only file: it changed"
  done
  ls -A shared | grep -qvx ro && fail "read-only file: files left beside it: $(ls -A shared)"
else
  echo "note: the read-only file case needs another user (setpriv)"
fi
if [ "$(id -u)" -eq 0 ]; then
  inode=$(stat -c %i shared/ro)
  run --png shared/ro
  [ "$rc" -eq 0 ] && is_output --png shared/ro || fail "root writing a read-only file: exit $rc ($err)"
  [ "$(stat -c %i:%a shared/ro)" != "$inode:444" ] && [ "$(stat -c %a shared/ro)" = 444 ] ||
    fail "root writing a read-only file: not replaced, or its mode changed"
fi

# ======== faults: nothing lost ========
LONG='{enter}{enter}A2{enter}{right}{right*5}{enter} {right}{wait 2000}{right*5}{enter}'
# ends_whole FILE: FILE is not empty and ends with a line end.
ends_whole() { [ -s "$1" ] && [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ]; }

# ---- a full disk and a file-size limit keep the old file ----
# Root mounts a tmpfs with no room left; elsewhere only the size limit is tried.
FULL=
if [ "$(id -u)" -eq 0 ] && mkdir full && mount -t tmpfs -o size=64k,nr_inodes=64 tmpfs full 2>/dev/null; then
  FULL=$TMP/full
  trap 'umount "$TMP/full" 2>/dev/null; cleanup' EXIT
else
  echo "note: no tmpfs could be mounted; the full disk case is left out"
fi
for opt in --png --gif --trace --transcript; do
  for limit in disk size; do
    if [ "$limit" = disk ]; then
      [ -n "$FULL" ] || continue
      dir=$FULL
      rm -f "$dir"/*
      printf 'the old file\n' >"$dir/good"
      head -c 1M /dev/zero >"$dir/filler" 2>/dev/null  # fills what is left
      why='No space left on device'
    else
      rm -rf limited && mkdir limited
      dir=$TMP/limited
      printf 'the old file\n' >"$dir/good"
      why='File too large'
    fi
    chmod 640 "$dir/good"
    ino=$(stat -c %i "$dir/good")
    listing=$(ls -A "$dir")
    if [ "$limit" = disk ]; then
      "$BIN" --keys "$LONG" "$opt" "$dir/good" >/dev/null 2>err.txt
    else
      (trap '' XFSZ; ulimit -f 2; exec "$BIN" --keys "$LONG" "$opt" "$dir/good") >/dev/null 2>err.txt
    fi
    rc=$?
    [ "$rc" -eq 4 ] || fail "$opt on a full $limit: exit $rc, expected 4 ($(cat err.txt))"
    grep -qF "$dir/good: $why" err.txt || fail "$opt on a full $limit: stderr does not name the file and '$why': $(cat err.txt)"
    [ "$(cat "$dir/good")" = 'the old file' ] && [ "$(stat -c %i:%a "$dir/good")" = "$ino:640" ] ||
      fail "$opt on a full $limit: the old file changed"
    [ "$(ls -A "$dir")" = "$listing" ] || fail "$opt on a full $limit: left beside it: $(ls -A "$dir")"
  done
done
if [ -n "$FULL" ]; then
  # No room for even the temporary's inode: refused before the run, nothing touched.
  rm -f "$FULL"/*
  printf 'the old file\n' >"$FULL/good"
  i=0
  while touch "$FULL/i$i" 2>/dev/null; do i=$((i + 1)); done
  run --trace "$FULL/good"
  [ "$rc" -eq 2 ] && grep -qF "$FULL/good: No space left on device" <<<"$err" ||
    fail "no inode left: exit $rc, expected 2 ($err)"
  [ "$(cat "$FULL/good")" = 'the old file' ] || fail "no inode left: the old file changed"
  umount "$FULL"
fi

# ---- the key script named as an output ----
printf '{enter}\n' >run.keys
ln run.keys hard.keys
ln -s run.keys soft.keys
for opt in --png --gif --trace --transcript; do
  for spelling in run.keys ./run.keys hard.keys soft.keys; do
    "$BIN" --keys-file run.keys "$opt" "$spelling" >/dev/null 2>err.txt
    rc=$?
    [ "$rc" -eq 2 ] || fail "--keys-file run.keys $opt $spelling: exit $rc, expected 2"
    grep -qE -- "--keys-file (run.keys and $opt $spelling are|and $opt name) the same file" err.txt ||
      fail "--keys-file run.keys $opt $spelling: stderr: $(head -1 err.txt)"
    [ "$(cat run.keys)" = '{enter}' ] || fail "--keys-file run.keys $opt $spelling: the key script changed"
  done
done

# ---- a stop signal in the middle of a long run ----
# The trace goes to a pipe read only up to its first line, so that the run
# is still going (blocked on a full pipe) when the signal comes.
for sig in TERM INT HUP; do
  rm -f pipe tr.txt got.txt && mkfifo pipe
  # (A background job starts with SIGINT ignored; the program keeps that.)
  env --default-signal="$sig" "$BIN" --keys "$LONG" --trace - --transcript tr.txt --png shot.png >pipe 2>err.txt &
  pid=$!
  exec 3<pipe
  IFS= read -r first <&3
  kill -"$sig" "$pid"
  { printf '%s\n' "$first"; cat <&3; } >got.txt
  exec 3<&-
  wait "$pid"
  rc=$?
  want=$((128 + $(kill -l "$sig")))
  [ "$rc" -eq "$want" ] || fail "SIG$sig: exit $rc, expected $want ($(cat err.txt))"
  grep -q "stopped by signal .*(SIG$sig)" err.txt || fail "SIG$sig: stderr: $(cat err.txt)"
  ends_whole got.txt && ! grep -qvE '^[0-9]+ [A-Za-z]+' got.txt || fail "SIG$sig: the trace has a cut line: $(tail -c 80 got.txt)"
  [ "$(grep -c . got.txt)" -gt 1000 ] || fail "SIG$sig: the trace stopped early"
  ends_whole tr.txt || fail "SIG$sig: the transcript is not whole"
  is_output --png shot.png || fail "SIG$sig: no PNG of the screen at the stop"
done

# ---- a closed standard output ends the run quietly ----
rm -f tr.txt
"$BIN" --keys "$LONG" --trace - --transcript tr.txt 2>err.txt | head -n 1 >/dev/null
rc=${PIPESTATUS[0]}
[ "$rc" -eq 141 ] || fail "closed standard output: exit $rc, expected 141"
[ ! -s err.txt ] || fail "closed standard output: stderr: $(cat err.txt)"
ends_whole tr.txt || fail "closed standard output: the transcript is not whole"

# ---- answers onto a full device ----
for args in --help --version; do
  "$BIN" $args >/dev/full 2>err.txt
  rc=$?
  [ "$rc" -eq 1 ] || fail "$args onto /dev/full: exit $rc, expected 1"
  grep -q 'write error: No space left on device' err.txt || fail "$args onto /dev/full: stderr: $(cat err.txt)"
done

# ---- a GIF held past its longest delay after frames with their own palette ----
# (In the sanitizer build, LeakSanitizer fails the run if a palette is lost.)
run --keys '{wait 700000}{enter}' --gif hold.gif
[ "$rc" -eq 0 ] && [ "$(head -c 6 hold.gif)" = GIF89a ] || fail "a GIF held 700 s: exit $rc ($err)"

# ---- no graphics mode: no picture, and a word why ----
printf 'old\n' >old.gif
run --adapter none --gif old.gif --png new.png
[ "$(cat old.gif)" = old ] && [ ! -e new.png ] || fail "--adapter none: a picture was written"
grep -q 'no PNG or GIF written: the program never entered graphics mode' <<<"$err" || fail "--adapter none: stderr: $err"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
