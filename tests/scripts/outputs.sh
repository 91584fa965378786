#!/bin/bash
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
  grep -q '^usage: qm-replay' <<<"$err" || fail "$name: no usage on stderr"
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

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
