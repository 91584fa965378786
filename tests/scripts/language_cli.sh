#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --language picks the texts' language in both programs: an unknown one is a
# usage error (status 2) that names the choices, and the environment's
# language (here LANG=de_DE.UTF-8) is taken where no option is given, with
# the option before it.
set -u
build="${QM_BUILD_DIR:?}"
status=0
fail() { echo "FAIL: $*"; status=1; }

for prog in qm-replay quantamirage; do
  [ -x "$build/$prog" ] || continue
  err=$("$build/$prog" --language xx 2>&1 >/dev/null)
  code=$?
  [ "$code" -eq 2 ] || fail "$prog --language xx: status $code, not 2"
  grep -q 'unknown language "xx" (de, fr, es or en)' <<<"$err" || fail "$prog --language xx said: $err"
  "$build/$prog" --help | grep -q -- '--language de|fr|es|en' || fail "$prog --help does not name --language"
done

# The same run in each language ends the same way (the keys are the same
# keys in every language).
for lang in en de fr es; do
  out=$("$build/qm-replay" --language "$lang" --keys '{enter}{enter}Q' 2>&1)
  grep -q 'program ended with exit code 0' <<<"$out" || fail "--language $lang: $out"
done

# A number with a decimal comes with its language's separator: the lab's
# count of bands, 6.7 in English and 6,7 in the others.
lab='{enter}{enter}{wait 500}D {space}'
for case in en:6.7 de:6,7 fr:6,7 es:6,7; do
  lang=${case%%:*} want=${case#*:}
  drawn=$("$build/qm-replay" --language "$lang" --keys "$lab" --trace-ops OutTextXY --trace - 2>/dev/null |
    grep -o ' [0-9][.,][0-9]"' | sort -u | tr -d ' "')
  [ "$drawn" = "$want" ] || fail "--language $lang: the lab wrote the bands as '$drawn', not $want"
done

# The environment's language, and --language before it. While a catalogue
# is empty its language shows English, so the choice is seen in the pages
# document the same way the program makes it.
if [ -x "$build/qm_pages" ]; then
  de=$("$build/qm_pages" --language de | head -1)
  [ "$de" = "# The pages of QUANTAMIRAGE (Deutsch)" ] || fail "qm_pages --language de: $de"
fi
env_run=$(LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 "$build/qm-replay" --keys '{enter}' --transcript - 2>/dev/null)
opt_run=$("$build/qm-replay" --language de --keys '{enter}' --transcript - 2>/dev/null)
[ "$env_run" = "$opt_run" ] || fail "LANG=de_DE.UTF-8 does not run as --language de"
pinned=$(LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 "$build/qm-replay" --language en --keys '{enter}' --transcript - 2>/dev/null)
english=$(LC_ALL=C "$build/qm-replay" --keys '{enter}' --transcript - 2>/dev/null)
[ "$pinned" = "$english" ] || fail "--language en under LANG=de_DE.UTF-8 is not the English run"
exit $status
