#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: its contents, what lintian and the
# desktop, AppStream and manual-page validators say of them, and a run of the
# packaged qm-replay compared with the build's own.
# Usage: tests/package/deb_test.sh DEB_FOLDER [BUILD_FOLDER]
set -uo pipefail
debdir=$1
build=${2:-}
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

deb=$(ls "$debdir"/quantamirage_*_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no quantamirage .deb in $debdir" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb cannot extract $deb" >&2; exit 1; }
id=org.quantamirage.QuantaMirage

# Dependencies come from dpkg-shlibdeps: the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libpng16-16 libsdl2-2.0-0; do
  [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done
for bin in quantamirage qm-replay; do
  missing=$(ldd "$root/usr/bin/$bin" 2>&1 | grep 'not found')
  [ -z "$missing" ] || fail "$bin: $missing"
done

# The files a desktop, a software centre and man(1) look for.
for f in usr/bin/quantamirage usr/bin/qm-replay \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/man/man6/quantamirage.6.gz usr/share/man/man6/qm-replay.6.gz \
         usr/share/icons/hicolor/scalable/apps/$id.svg \
         usr/share/doc/quantamirage/copyright usr/share/doc/quantamirage/changelog.gz; do
  [ -f "$root/$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  got=$(identify -format '%m %wx%h' "$icon" 2>/dev/null)
  [ "$got" = "PNG ${size}x$size" ] || fail "icon ${size}x$size is '$got'"
done
grep -q 'A. V. Hershey' "$root/usr/share/doc/quantamirage/copyright" ||
  fail "the copyright file lacks the Hershey font acknowledgements"
grep -q 'James Hurt' "$root/usr/share/doc/quantamirage/copyright" ||
  fail "the copyright file lacks the Hershey font acknowledgements"

# The validators, each with its whole output on failure.
check() {
  local what=$1
  shift
  if ! out=$("$@" 2>&1); then fail "$what: $out"; fi
}
check desktop-file-validate desktop-file-validate "$root/usr/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
mkdir -p "$tmp/man/man6"
for page in quantamirage qm-replay; do
  gunzip -c "$root/usr/share/man/man6/$page.6.gz" >"$tmp/man/man6/$page.6"
done
# From the pages' folder, where mandoc finds the pages they refer to.
check "mandoc -T lint" bash -c "cd '$tmp/man/man6' && mandoc -T lint quantamirage.6 qm-replay.6"
# The source package too, when the .changes names one.
changes=$(ls "$debdir"/quantamirage_*.changes 2>/dev/null | head -1)
lintian_out=$(lintian -I "${changes:-$deb}" 2>&1 | grep -v 'root privileges')
echo "lintian: ${lintian_out:-no tags}"
if grep -q '^E:' <<<"$lintian_out"; then fail "lintian reports errors"; fi

# The packaged programs run: versions, and qm-replay's screens, the same as
# the build's where there is one.
version=$(dpkg-deb -f "$deb" Version)
for bin in quantamirage qm-replay; do
  got=$("$root/usr/bin/$bin" --version 2>&1)
  [[ $got == *"${version%%-*}"* ]] || fail "$bin --version says '$got', the package is $version"
done
# adapter, key script, size of the screen
while IFS='|' read -r adapter keys size; do
  png=$tmp/$adapter.png
  err=$("$root/usr/bin/qm-replay" --adapter "$adapter" --keys "$keys" --png "$png" 2>&1 >/dev/null)
  status=$?
  [ $status -eq 0 ] || fail "packaged qm-replay --adapter $adapter: status $status: $err"
  [[ $err == "qm-replay: waiting for a key after"* ]] || fail "packaged qm-replay --adapter $adapter: '$err'"
  got=$(identify -format '%wx%h' "$png" 2>/dev/null)
  [ "$got" = "$size" ] || fail "packaged qm-replay --adapter $adapter: screen is '$got', not $size"
  if [ -n "$build" ] && [ -x "$build/qm-replay" ]; then
    "$build/qm-replay" --adapter "$adapter" --keys "$keys" --png "$tmp/want.png" 2>/dev/null
    diff=$(compare -metric AE "$png" "$tmp/want.png" null: 2>&1)
    [ "$diff" = 0 ] || fail "packaged qm-replay --adapter $adapter: $diff pixels differ from the build's"
  fi
done <<'CASES'
vga|{enter} |640x480
ega|{enter}{enter}A|640x350
cga|{enter}{enter}B{enter}|320x200
CASES

echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
[ $fails -eq 0 ] || { echo "$fails failures" >&2; exit 1; }
echo "deb_test: all checks passed"
