# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's texts for translation.

  texts.py pot CATALOGUE SOURCE_DIR OUT.pot
      Writes the catalogue template: every page (from `qm_pages --catalogue`,
      in CATALOGUE), every text marked Said("context", "English") in the
      program's sources (through xgettext), and the web page's own texts.
  texts.py update CATALOGUE SOURCE_DIR
      Writes po/quantamirage.pot and merges it into every po/LANG.po
      (msgmerge), which marks changed English fuzzy for its translator.
  texts.py check CATALOGUE SOURCE_DIR [COMPLETE_LANG...]
      Fails when the template or a catalogue is not up to date, when
      `msgfmt --check` finds a fault, or when a language named complete
      has a missing or fuzzy entry.

A page's msgid is its English as running text: the lines joined, a word
broken at a line end made whole again, "\\n" where the page starts a new
line on purpose (a heading, a blank line, an indented line, a short line
whose next word would have fitted), and a last line "|MARK" for the mark
at the right of its last line (the page number, or the key prompt).
"""
import html.parser
import os
import re
import subprocess
import sys
import tempfile

# Words whose own hyphen falls at a line end in the English pages.
COMPOUNDS = {"photon-counting", "many-worlds", "delayed-choice", "down-converter",
             "half-silvered", "voltage-switched", "beam-splitter", "hard-won"}

MARK = re.compile(r"^(?P<text>.*?)(?P<gap>^\s*|\s+|-{3,})(?P<mark>\d+|PRESS\b.*|SPACE)\s*$")


def read_catalogue(path):
    """Pages and prompts from `qm_pages --catalogue`: a list of dicts."""
    entries, page = [], None
    for raw in open(path, encoding="utf-8"):
        fields = raw.rstrip("\n").split("\t")
        kind = fields[0]
        if kind == "page":
            page = {"kind": "page", "name": fields[1], "measure": int(fields[2]),
                    "count": int(fields[3]), "lines": [], "prompt": None}
        elif kind == "line":
            page["lines"].append(fields[1])
        elif kind == "prompt" and page is not None:
            page["prompt"] = fields[1]
        elif kind == "prompt":
            entries.append({"kind": "prompt", "name": fields[1], "text": fields[2]})
        elif kind == "end":
            entries.append(page)
            page = None
    return entries


def first_word(line):
    m = re.match(r"\S+", line.strip())
    return m.group(0) if m else ""


def page_text(lines, measure):
    """A page's lines as running text (see the module's comment)."""
    lines = [l.rstrip() for l in lines]
    while lines and not lines[-1].strip():
        lines.pop()
    mark = None
    if lines:
        m = MARK.match(lines[-1])
        if m and (m.group("gap").startswith("  ") or m.group("gap").startswith("---")
                  or not m.group("text").strip() or m.group("mark") == "SPACE"):
            text = m.group("text").rstrip()
            if m.group("gap").startswith("---"):
                text += m.group("gap")
            mark = m.group("mark").strip()
            lines[-1] = text
            if not text.strip():
                lines.pop()
    out = ""
    for i, line in enumerate(lines):
        if i == 0:
            out = line
            continue
        prev = lines[i - 1]
        if not line.strip() or not prev.strip() or line.startswith(" "):
            out += "\n" + line
            continue
        hy = re.search(r"([A-Za-z]+)-$", prev)
        nxt = re.match(r"([A-Za-z]+)", line)
        if hy and nxt and not prev.endswith("--"):
            whole = f"{hy.group(1)}-{nxt.group(1)}".lower()
            out = out[:-1] + ("-" if whole in COMPOUNDS or nxt.group(1)[0].isupper() else "")
            out += line
            continue
        # A sentence or heading ended short of the measure, though the next
        # word would have fitted: the page starts a new line on purpose.
        if prev[-1] in ".:?!" and len(prev) + 1 + len(first_word(line)) <= measure:
            out += "\n" + line
        else:
            out += " " + line
    out = re.sub(r"(?<=\S) {2,}(?=\S)", " ", out)
    if mark is not None:
        out += "\n|" + mark
    return out


def po_string(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"')
    parts = s.split("\n")
    if len(parts) == 1:
        return f'"{s}"'
    body = "".join(f'"{p}\\n"\n' for p in parts[:-1]) + f'"{parts[-1]}"'
    return '""\n' + body


def po_entry(comments, context, msgid):
    out = "".join(f"#. {c}\n" for c in comments)
    out += f"msgctxt {po_string(context)}\nmsgid {po_string(msgid)}\nmsgstr \"\"\n"
    return out


def page_entries(entries):
    out = []
    for e in entries:
        if e["kind"] == "prompt":
            out.append(po_entry(["A key prompt under the picture."], e["name"], e["text"]))
            continue
        text_lines = len([l for l in e["lines"]])
        comments = [f"Page: {e['measure']} letters wide, at most {e['count']} lines "
                    f"(the English fills {text_lines}); the same on VGA, EGA and CGA.",
                    "Lines run on: the build breaks them and hyphenates. \\n starts a new line.",
                    "|MARK: the last line's mark at the right; keep the number, translate a prompt."]
        out.append(po_entry(comments, "page: " + e["name"], page_text(e["lines"], e["measure"])))
        if e["prompt"]:
            out.append(po_entry(["The key prompt under the picture, in capitals; the keys it names "
                                 "must stay the keys that work."],
                                "prompt", e["prompt"]))
    return out


class WebTexts(html.parser.HTMLParser):
    """The web page's texts: button labels, aria-labels, the title, the status."""

    def __init__(self):
        super().__init__()
        self.found, self.stack = [], []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        name = a.get("id") or a.get("data-key") or a.get("data-control") or tag
        if "aria-label" in a:
            self.found.append((f"web: {tag} {name} (label)", a["aria-label"]))
        self.stack.append((tag, name))

    def handle_endtag(self, tag):
        if self.stack:
            self.stack.pop()

    def handle_data(self, data):
        text = data.strip()
        if text and self.stack and re.search(r"[A-Za-z]{2}", text):
            tag, name = self.stack[-1]
            self.found.append((f"web: {tag} {name}", text))


def said_entries(source_dir):
    """Texts marked Said("context", "English"), by xgettext."""
    files = []
    for folder in ("common", "doubleslit", "beamsplitter", "game", "shell"):
        for root, _, names in os.walk(os.path.join(source_dir, folder)):
            files += [os.path.join(root, n) for n in sorted(names) if n.endswith((".cpp", ".h"))]
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "said.pot")
        subprocess.run(["xgettext", "--language=C++", "--from-code=UTF-8", "--keyword=",
                        "--keyword=Said:1c,2", "--omit-header", "--no-wrap", "--sort-by-file",
                        "--add-location=never", "-o", out] + files, check=True, cwd=source_dir)
        return open(out, encoding="utf-8").read() if os.path.exists(out) else ""


HEADER = '''# The texts of QUANTAMIRAGE, for translation.
# SPDX-License-Identifier: GPL-3.0-or-later
# Generated by `make pot` from the program's own English; do not edit by hand.
# The translator's guide is the README's section on languages.
msgid ""
msgstr ""
"Project-Id-Version: quantamirage 1.0.0\\n"
"Language: \\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"

'''


def write_atomic(path, text):
    """Writes through a temporary file beside path, so a failed write keeps the old file."""
    d = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=d, prefix=".texts-")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def pot(catalogue, source_dir, out):
    parts = page_entries(read_catalogue(catalogue))
    said = said_entries(source_dir)
    web = WebTexts()
    web.feed(open(os.path.join(source_dir, "web", "index.html"), encoding="utf-8").read())
    web_parts = [po_entry(["The web page, around the program's screen."], c, t) for c, t in web.found]
    body = HEADER + "\n".join(parts) + "\n" + said + "\n" + "\n".join(web_parts)
    # msguniq merges the entries that are the same text in the same context.
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.pot")
        open(raw, "w", encoding="utf-8").write(body)
        merged = subprocess.run(["msguniq", "--no-wrap", raw], check=True, capture_output=True,
                                text=True).stdout
    write_atomic(out, merged)


LANGUAGES = ("de", "fr", "es")


def merged(po, template):
    return subprocess.run(["msgmerge", "--quiet", "--no-wrap", "--no-fuzzy-matching", "-o", "-",
                           po, template], check=True, capture_output=True, text=True).stdout


def update(catalogue, source_dir):
    template = os.path.join(source_dir, "po", "quantamirage.pot")
    pot(catalogue, source_dir, template)
    for lang in LANGUAGES:
        po = os.path.join(source_dir, "po", lang + ".po")
        write_atomic(po, merged(po, template))


def untranslated(po):
    """Entries of po that are missing or fuzzy, as msgattrib lists them."""
    out = []
    for flag in ("--untranslated", "--only-fuzzy"):
        text = subprocess.run(["msgattrib", flag, "--no-obsolete", "--no-wrap", po], check=True,
                              capture_output=True, text=True).stdout
        out += re.findall(r'^msgctxt "(.*)"$', text, re.M)
    return out


def check(catalogue, source_dir, complete):
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "quantamirage.pot")
        pot(catalogue, source_dir, fresh)
        template = os.path.join(source_dir, "po", "quantamirage.pot")
        if open(fresh, encoding="utf-8").read() != open(template, encoding="utf-8").read():
            faults.append("po/quantamirage.pot is out of date: run make pot")
        for lang in LANGUAGES:
            po = os.path.join(source_dir, "po", lang + ".po")
            r = subprocess.run(["msgfmt", "--check", "-o", os.devnull, po], capture_output=True,
                               text=True)
            if r.returncode != 0:
                faults.append(f"msgfmt --check {lang}.po:\n{r.stderr}")
            if merged(po, fresh) != open(po, encoding="utf-8").read():
                faults.append(f"po/{lang}.po is not merged with the English: run make pot")
            if lang in complete:
                faults += [f"{lang}.po: missing or fuzzy: {c}" for c in untranslated(po)]
    for f in faults:
        print(f)
    return 1 if faults else 0


def main(argv):
    if len(argv) == 5 and argv[1] == "pot":
        pot(argv[2], argv[3], argv[4])
        return 0
    if len(argv) == 4 and argv[1] == "update":
        update(argv[2], argv[3])
        return 0
    if len(argv) >= 4 and argv[1] == "check":
        return check(argv[2], argv[3], argv[4:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
