# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the page texts in docs/pages.md (or docs/pages.LANG.md): every
word is spelt as in the language's dictionary (US English, de_DE, fr_FR,
es_ES) or the project's word list, and every word broken at a line end is
broken where the language's hyphenation dictionary allows it, or at a
hyphen of its own. Prints each fault and exits 1 if there is any.

usage: page_words.py DOC WORDS_FILE [LANG]"""
import re
import subprocess
import sys

import pyphen

doc, words_file = sys.argv[1], sys.argv[2]
lang = sys.argv[3] if len(sys.argv) > 3 else "en"
DICTIONARY = {"en": "en_US", "de": "de_DE", "fr": "fr_FR", "es": "es_ES"}[lang]
# Letters of any of the languages; a word may hold an apostrophe (l'onde).
LETTERS = r"[^\W\d_]"

# Splits that a line-end hyphen makes in the design's own lines, which stay.
ACCEPTED_SPLITS = {"fict-ion"}
# Words whose own hyphen falls at a line end.
COMPOUNDS = {"photon-counting", "many-worlds"}

blocks, prompts = [], []
block = None
for line in open(doc, encoding="utf-8"):
    line = line.rstrip("\n")
    if line == "```":
        if block is None:
            block = []
        else:
            blocks.append(block)
            block = None
    elif block is not None:
        block.append(line)
    elif line.startswith("Prompt: `"):
        prompts.append(line[len("Prompt: `"):-1])


# The lines in reading order; a page that ends in a broken word is continued
# by the next one (a left page by its bottom page, page 12 by page 13).
lines = [l for b in blocks for l in b] + prompts
# Key names in prompts: Q)UIT is the word QUIT with its key marked.
# "Q) Beenden": the key's letter before the word that names it.
lines = [re.sub(r"\b([A-Z])\) (\w+)", r"\2", l) for l in lines]
lines = [re.sub(r"\b([A-Z])\)(\w+)", r"\1\2", l) for l in lines]

faults = []
splits = []  # (first part, second part, line)
text = []
i = 0
while i < len(lines):
    line = lines[i]
    m = re.search(rf"({LETTERS}+)-$", line)
    if m and not line.endswith("--") and i + 1 < len(lines):
        rest = re.match(rf"\s*({LETTERS}+)", lines[i + 1])
        if rest:
            splits.append((m.group(1), rest.group(1), line))
            lines[i + 1] = lines[i + 1][rest.end():]
            line = line[: m.start()] + m.group(1) + "\x00" + rest.group(1)
    text.append(line)
    i += 1

words = set()
for line in text:
    # Words, with a joined split as one word; numbers like 2nd are not words.
    for token in re.findall(r"[\w'’\x00]+", line):
        w = token.replace("\x00", "").strip("'’")
        if w and not any(c.isdigit() for c in w):
            words.add(w)
for a, b, _ in splits:
    words.update({a, b, a + b})


def misspelt(candidates):
    out = subprocess.run(["hunspell", "-i", "UTF-8", "-d", DICTIONARY, "-p", words_file, "-l"],
                         input="\n".join(sorted(candidates)), capture_output=True, text=True,
                         encoding="utf-8", check=True).stdout
    return set(out.split())


bad = misspelt(words)
# A compound broken at its own hyphen ("photon-" "counting") is two words.
compounds = {a + b for a, b, _ in splits if f"{a}-{b}".lower() in COMPOUNDS}
# So is one the dictionary knows only with its hyphen ("quelques-" "uns").
hyphened = {f"{a}-{b}": a + b for a, b, _ in splits if a + b in bad}
if hyphened:
    compounds |= {joined for h, joined in hyphened.items() if h not in misspelt(hyphened)}
joined_words = {a + b for a, b, _ in splits}
for w in sorted(bad - compounds):
    # The halves of a split are not words of their own; only the whole is.
    if any(w in (a, b) for a, b, _ in splits) and w not in joined_words:
        continue
    faults.append(f"spelling: {w}")

# Debian's patterns (hyphen-de, hyphen-fr, hyphen-es), as the build uses.
patterns = f"/usr/share/hyphen/hyph_{DICTIONARY}.dic"
dic = pyphen.Pyphen(filename=patterns) if lang != "en" else pyphen.Pyphen(lang="en_US")
for a, b, line in splits:
    joined = a + b
    if f"{a}-{b}".lower() in ACCEPTED_SPLITS:
        continue
    if joined in compounds:
        continue
    if len(a) in dic.positions(joined.lower()):
        continue
    faults.append(f"hyphenation: {a}-{b} (a dictionary breaks it as "
                  f"{dic.inserted(joined.lower())}) in \"{line}\"")

for f in faults:
    print(f)
sys.exit(1 if faults else 0)
