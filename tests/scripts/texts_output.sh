#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/texts.py writes a language's tables for the web page as any file of
# the site: readable by the web server (the permissions umask gives, not a
# temporary file's owner-only ones), through a symlink into the file it
# names.
set -u
src="${QM_SOURCE_DIR:?}"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "$*"; status=1; }

(umask 022 && "$python" "$src/tools/texts.py" web "$src" de "$tmp/lang-de.json") || fail "texts.py web failed"
[ "$(stat -c %a "$tmp/lang-de.json")" = 644 ] || fail "lang-de.json is $(stat -c %a "$tmp/lang-de.json"), not 644"

mkdir "$tmp/real"
echo QM-OLD-CONTENT >"$tmp/real/lang-fr.json"
ln -s real/lang-fr.json "$tmp/lang-fr.json"
"$python" "$src/tools/texts.py" web "$src" fr "$tmp/lang-fr.json" || fail "texts.py web through a symlink failed"
[ -L "$tmp/lang-fr.json" ] || fail "the symlink was replaced"
grep -q QM-OLD-CONTENT "$tmp/real/lang-fr.json" && fail "the file the symlink names was not written"

[ $status = 0 ] && echo "texts_output: ok"
exit $status
