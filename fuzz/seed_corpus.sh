#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Seeds the fuzzer's corpus with the key scripts of the project's own tests:
# every path of the tour (qm_campaign --tour-list), the key-script literals of
# tests/*.cpp and the --keys arguments of tests/scripts/*.sh, each encoded as
# fuzzer input by qm_campaign --encode (VGA, and CGA for the literals too).
# Malformed scripts (the tests of the parser's errors) are left out.
#
#   fuzz/seed_corpus.sh QM_CAMPAIGN_BINARY CORPUS_DIR
set -u
CAMPAIGN=${1:?usage: seed_corpus.sh QM_CAMPAIGN_BINARY CORPUS_DIR}
CORPUS=${2:?usage: seed_corpus.sh QM_CAMPAIGN_BINARY CORPUS_DIR}
SRC=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$CORPUS"
TMP=$(mktemp)
trap 'rm -f "$TMP"' EXIT

added=0
# seed ADAPTER SCRIPT: one corpus file, named by its content's hash.
seed() {
  "$CAMPAIGN" --encode --adapter "$1" --script "$2" >"$TMP" 2>/dev/null || return 0
  [ -s "$TMP" ] || return 0
  local name
  name=$(sha1sum "$TMP" | cut -d' ' -f1)
  [ -e "$CORPUS/$name" ] || { cp "$TMP" "$CORPUS/$name" && added=$((added + 1)); }
}

while IFS='|' read -r _ adapter keys; do
  seed "$adapter" "$keys"
done < <("$CAMPAIGN" --tour-list)

# String literals of the C++ tests that name a key.
while IFS= read -r lit; do
  seed vga "$lit"
  seed cga "$lit"
done < <(grep -ho '"[^"\\]*{\(enter\|space\|right\|left\|up\|down\|wait [0-9]*\|esc\|ins\|pgdn\|home\)[^"\\]*"' "$SRC"/tests/*.cpp |
  sed 's/^"//; s/"$//' | sort -u)

# Literal --keys arguments of the script tests.
while IFS= read -r lit; do
  seed vga "$lit"
done < <(grep -ho -- "--keys '[^']*'" "$SRC"/tests/scripts/*.sh | sed "s/^--keys '//; s/'\$//" | sort -u)

echo "seed_corpus: $added new inputs in $CORPUS ($(find "$CORPUS" -type f | wc -l) in all)"
