#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogues of translations follow the program's English: the template
# po/quantamirage.pot is what `make pot` makes from the code now, every
# po/LANG.po is merged with it and passes `msgfmt --check`, and the languages
# listed as complete have no missing or fuzzy entry.
set -u
src="${QM_SOURCE_DIR:?}"
build="${QM_BUILD_DIR:?}"
# The languages whose translation is finished (po/complete-languages).
mapfile -t complete < <(grep -v '^#' "$src/po/complete-languages" | tr -s ' \t' '\n' | grep .)

catalogue=$(mktemp)
trap 'rm -f "$catalogue"' EXIT
"$build/qm_pages" --catalogue > "$catalogue" || { echo "qm_pages --catalogue failed"; exit 1; }
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)
"$python" "$src/tools/texts.py" check "$catalogue" "$src" "${complete[@]}"
