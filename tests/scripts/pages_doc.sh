#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# docs/pages.md and docs/pages.LANG.md are what `make pages` writes from the
# page data now; and every page text in them is spelt right, with its
# line-end splits where a hyphenation dictionary puts them (in each language
# whose translation is finished, po/complete-languages).
set -u
src="${QM_SOURCE_DIR:?}"
build="${QM_BUILD_DIR:?}"
status=0

fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
"$build/qm_pages" > "$fresh" || { echo "qm_pages failed"; exit 1; }
if ! diff -u "$src/docs/pages.md" "$fresh"; then
  echo "docs/pages.md is out of date: run make pages"
  status=1
fi

# Debian's python3 has python3-pyphen (a python3 earlier on PATH may not).
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)
"$python" "$src/tests/scripts/page_words.py" "$fresh" "$src/tests/scripts/page_words.txt" || status=1

complete=" $(grep -v '^#' "$src/po/complete-languages" | tr -s ' \t\n' ' ') "
for lang in de fr es; do
  "$build/qm_pages" --language "$lang" > "$fresh" || { echo "qm_pages --language $lang failed"; status=1; continue; }
  if ! diff -u "$src/docs/pages.$lang.md" "$fresh"; then
    echo "docs/pages.$lang.md is out of date: run make pages"
    status=1
  fi
  if [[ "$complete" == *" $lang "* ]]; then
    words="$src/tests/scripts/page_words.$lang.txt"
    [ -f "$words" ] || words=/dev/null
    "$python" "$src/tests/scripts/page_words.py" "$fresh" "$words" "$lang" || status=1
  fi
done
exit $status
