#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build's layout of translated pages (tools/texts.py tables): a page is
# broken into its window's measure with the language's hyphenation and
# padded to the English page's lines, its mark set at the right; a page that
# does not fit, a label longer than its room, or a word no pattern breaks
# wider than the page, stops the build with a message naming the entry.
set -u
src="${QM_SOURCE_DIR:?}"
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)
status=0
fail() { echo "FAIL: $*"; status=1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/po"
header='msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
'
# A template of one page 16 letters wide and 4 lines, and one label.
cat > "$tmp/po/quantamirage.pot" <<POT
$header
#. Page: 16 letters wide, at most 4 lines; the same on VGA, EGA and CGA.
msgctxt "page: Page 1"
msgid "The waves meet.\n|1"
msgstr ""

msgctxt "label: the laser"
msgid "LASER GUN"
msgstr ""
POT

catalogue() {  # catalogue PAGE_TEXT LABEL_TEXT
  cat > "$tmp/po/de.po" <<PO
$header
msgctxt "page: Page 1"
msgid "The waves meet.\n|1"
msgstr "$1"

msgctxt "label: the laser"
msgid "LASER GUN"
msgstr "$2"
PO
}

# Fits: hyphenated where the German patterns allow, the mark at the right.
catalogue 'Die Wellen überlagern sich.\n|1' 'LASER'
if "$python" "$src/tools/texts.py" tables "$tmp" "$tmp/out.inc" 2>"$tmp/err"; then
  for line in '"Die Wellen über-",' '"lagern sich.   1",'; do
    grep -qF "$line" "$tmp/out.inc" || fail "laid out page lacks $line: $(cat "$tmp/out.inc")"
  done
  grep -qF '"                ",' "$tmp/out.inc" || fail "the page is not padded to the English lines"
else
  fail "a page that fits was refused: $(cat "$tmp/err")"
fi

# A line set out by hand (blanks inside) keeps its blanks where it fits;
# one too long for the page is broken as running text.
catalogue 'SEITE    1/3\nDIE WELLEN   SIND WEIT WEG\n|1' 'LASER'
if "$python" "$src/tools/texts.py" tables "$tmp" "$tmp/out.inc" 2>"$tmp/err"; then
  for line in '"SEITE    1/3    ",' '"DIE WELLEN SIND ",'; do
    grep -qF "$line" "$tmp/out.inc" || fail "laid out page lacks $line: $(cat "$tmp/out.inc")"
  done
else
  fail "a page with a line set out by hand was refused: $(cat "$tmp/err")"
fi

# On a page wide enough for the writer's rule, a short last line takes the
# word above it whole, never half of a hyphenated word.
mkdir -p "$tmp/wide/po"
cat > "$tmp/wide/po/quantamirage.pot" <<POT
$header
#. Page: 46 letters wide, at most 3 lines; the same on VGA, EGA and CGA.
msgctxt "page: Wide page"
msgid "The bands appear on the plate at the end."
msgstr ""
POT
cat > "$tmp/wide/po/de.po" <<PO
$header
msgctxt "page: Wide page"
msgid "The bands appear on the plate at the end."
msgstr "Auf der Fotoplatte zeigt sich am Ende die Interferenz."
PO
if "$python" "$src/tools/texts.py" tables "$tmp/wide" "$tmp/wide.inc" 2>"$tmp/err"; then
  grep -qF '"Auf der Fotoplatte zeigt sich am Ende die     ",' "$tmp/wide.inc" &&
    grep -qF '"Interferenz.                                  ",' "$tmp/wide.inc" ||
    fail "a short last line was not filled from the whole word above: $(cat "$tmp/wide.inc")"
else
  fail "a wide page that fits was refused: $(cat "$tmp/err")"
fi

# Each fault stops the build, naming its entry.
while IFS='|' read -r page label want; do
  catalogue "$page" "$label"
  if "$python" "$src/tools/texts.py" tables "$tmp" "$tmp/out2.inc" 2>"$tmp/err"; then
    fail "accepted: $page / $label"
  else
    grep -qF "$want" "$tmp/err" || fail "for $page / $label the message was: $(cat "$tmp/err")"
  fi
  [ -e "$tmp/out2.inc" ] && fail "a refused catalogue left its tables behind"
done <<'CASES'
Die Wellen, die von den beiden Löchern ausgehen, überlagern sich auf der Platte.|LASER|lines do not fit the window of 4 lines
Die Wellen.|LASERKANONE|has room for 9
Brrrrrrrrrrrrrrrrrrr|LASER|is wider than the page
CASES
exit $status
