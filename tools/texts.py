# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's texts for translation.

  texts.py pot CATALOGUE SOURCE_DIR OUT.pot
      Writes the catalogue template: every page (from `qm_pages --catalogue`,
      in CATALOGUE), every text marked Said("context", "English") in the
      program's sources (through xgettext), and the web page's own texts.
  texts.py update CATALOGUE SOURCE_DIR
      Writes po/quantamirage.pot and merges it into every po/LANG.po
      (msgmerge), which marks changed English fuzzy for its translator.
  texts.py tables SOURCE_DIR OUT.inc [PO_DIR [--leave-out-unfit]]
      Lays every translated page of po/LANG.po (or PO_DIR/LANG.po) out into its window (the
      measure and line count the template's comment gives), with the
      language's hyphenation patterns, and writes the program's constant
      tables of texts. A page that does not fit its window, or a menu row,
      label or prompt longer than its room (ROOM), is an error (the tests'
      made-up catalogue leaves such entries out instead).
  texts.py web SOURCE_DIR LANG OUT.json
      Writes one language's texts for the web page, loaded only when it is
      chosen: the page's own (by their contexts) and the program's, laid
      out as for the tables.
  texts.py layout LANG MEASURE LINES TEXT
      Prints TEXT laid out as a page, for trying a translation.
  texts.py check CATALOGUE SOURCE_DIR [COMPLETE_LANG...]
      Fails when the template or a catalogue is not up to date, when
      `msgfmt --check` finds a fault, or when a language named complete
      has a missing or fuzzy entry.

A page's msgid is its English as running text (common/running_text.h),
which the program also computes to find a page's translation.
"""
import html.parser
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

def read_catalogue(path):
    """Pages and prompts from `qm_pages --catalogue`: a list of dicts."""
    entries, page = [], None
    for raw in open(path, encoding="utf-8"):
        fields = raw.rstrip("\n").split("\t")
        kind = fields[0]
        if kind == "page":
            page = {"kind": "page", "name": fields[1], "measure": int(fields[2]),
                    "count": int(fields[3]), "lines": [], "prompt": None}
        elif kind == "text":
            page["text"] = fields[1].replace("\\n", "\n").replace("\\\\", "\\")
        elif kind == "prompt" and page is not None:
            page["prompt"] = fields[1]
        elif kind == "prompt":
            entries.append({"kind": "prompt", "name": fields[1], "text": fields[2]})
        elif kind == "said":
            entries.append({"kind": "said", "name": fields[1], "text": fields[2]})
        elif kind == "end":
            entries.append(page)
            page = None
    return entries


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
        if e["kind"] == "said":
            comment = ("A line of the help panel (F1), at most 74 letters: keep the keys and "
                       "chapter names, and the column the words start in." if e["name"] == "help panel"
                       else "A chapter's description in the web page's list of chapters.")
            out.append(po_entry([comment], e["name"], e["text"]))
            continue
        comments = [f"Page: {e['measure']} letters wide, at most {e['count']} lines; "
                    "the same on VGA, EGA and CGA.",
                    "Lines run on: the build breaks them and hyphenates. \\n starts a new line.",
                    "|MARK: the last line's mark at the right; keep the number, translate a prompt."]
        out.append(po_entry(comments, "page: " + e["name"], e["text"]))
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
    """Texts marked Said("context", "English") or SaidIn(texts, "context",
    "English") in the program's sources and said('web script: ...',
    'English') in the web page's scripts, by xgettext."""
    files = []
    for folder in ("common", "doubleslit", "beamsplitter", "game", "photons", "shell", "platform"):
        for root, _, names in os.walk(os.path.join(source_dir, folder)):
            files += [os.path.join(root, n) for n in sorted(names) if n.endswith((".cpp", ".h"))]
    web = os.path.join(source_dir, "web")
    scripts = [os.path.join(web, n) for n in sorted(os.listdir(web)) if n.endswith(".js")]
    found = []
    with tempfile.TemporaryDirectory() as tmp:
        for language, keywords, sources in (("C++", ["Said:1c,2", "SaidIn:2c,3", "ToSay:1c,2"], files),
                                            ("JavaScript", ["said:1c,2"], scripts)):
            out = os.path.join(tmp, "said.pot")
            subprocess.run(["xgettext", f"--language={language}", "--from-code=UTF-8", "--keyword="] +
                           [f"--keyword={k}" for k in keywords] +
                           ["--omit-header", "--no-wrap", "--sort-by-file", "--add-location=never",
                            "-o", out] + sources, check=True, cwd=source_dir)
            if os.path.exists(out):
                found.append(open(out, encoding="utf-8").read())
                os.remove(out)
    return "\n".join(found)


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
    """Writes through a temporary file beside path (beside the file a symlink
    names), so a failed write keeps the old file. The new file has the
    permissions a plain write would give it, not mkstemp's owner-only ones:
    a web server must read the site's lang-*.json."""
    path = os.path.realpath(path)
    d = os.path.dirname(path)
    fd, tmp = tempfile.mkstemp(dir=d, prefix=".texts-")
    try:
        umask = os.umask(0)
        os.umask(umask)
        os.fchmod(fd, 0o666 & ~umask)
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

# Debian's hyphenation patterns (hyphen-de, hyphen-fr, hyphen-es).
HYPHENATION = {"de": "hyph_de_DE.dic", "fr": "hyph_fr_FR.dic", "es": "hyph_es_ES.dic"}

# The letters a text has room for where it is drawn, on every display: the
# main menu's rows in the Small font (11 pixels a letter on 640-wide screens,
# 5 on CGA) from x = 15 d, the sub-menu's and the prompts under the pictures
# in the 8 x 8 font at d times its size from x = 15 d and 10 d, the title's
# prompt the same, centred at 162 d; the help panel's lines are 74 letters
# of the 8 x 8 font, and a key's name there is part of such a line.
# Elsewhere (the labels on the pictures) a text has the room of its English.
# The title block's box holds 21 letters of its font clear of its frame.
ROOM = {"main menu": 52, "sub-menu": 38, "prompt": 38, "Title screen": 39, "title": 21, "help panel": 74,
        "help panel: before the keys this page takes": 20, "key name": 20, "window title": 20,
        "chapter": 74, "start-up message": 120}

# A line ending in more blanks than this is not drawn (common/page_writer.h).
MOST_TRAILING_BLANKS_DRAWN = 34


def unquote(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            n = s[i + 1]
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """The entries of a PO file: dicts of comments, flags, msgctxt, msgid, msgstr."""
    entries, e, field = [], None, None

    def close():
        if e is not None and "msgid" in e:
            entries.append(e)

    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if line.startswith("#~"):
            continue
        if not line.strip():
            close()
            e, field = None, None
            continue
        if e is None:
            e = {"comments": [], "flags": set()}
        if line.startswith("#."):
            e["comments"].append(line[2:].strip())
        elif line.startswith("#,"):
            e["flags"].update(f.strip() for f in line[2:].split(","))
        elif line.startswith("#"):
            pass
        else:
            m = re.match(r'^(msgctxt|msgid|msgstr)\s+"(.*)"$', line)
            if m:
                field = m.group(1)
                e[field] = unquote(m.group(2))
            elif line.startswith('"') and field:
                e[field] += unquote(line[1:-1])
    close()
    return entries


def fault(faults, where, message):
    faults.append(f"{where}: {message}")


class Layout:
    """Breaks running text into a page's lines, as the English pages are set."""

    def __init__(self, lang):
        import pyphen  # Debian's python3-pyphen
        path = os.path.join("/usr/share/hyphen", HYPHENATION[lang])
        self.dic = pyphen.Pyphen(filename=path) if os.path.exists(path) else pyphen.Pyphen(lang=lang)

    def splits(self, word):
        """Where word may break at a line end: (head with its hyphen, rest)."""
        out = []
        # At a hyphen of its own, which stays with the head.
        for i, c in enumerate(word):
            if c == "-" and 0 < i < len(word) - 1:
                out.append((word[: i + 1], word[i + 1:]))
        m = re.match(r"^(\W*)([\w']+?)(\W*)$", word)
        if m and "-" not in word:
            lead, core, tail = m.groups()
            for p in self.dic.positions(core):
                if p >= 2 and len(core) - p >= 2:
                    out.append((lead + core[:p] + "-", core[p:] + tail))
        return sorted(out, key=lambda s: len(s[0]))

    def paragraph(self, text, measure, where, faults):
        # A line with a run of blanks inside is set out by hand (a heading
        # with its page number at the right): kept as written where it fits.
        if re.search(r"\S {2,}\S", text) and len(text.rstrip()) <= measure:
            return [text.rstrip()]
        indent = len(text) - len(text.lstrip(" "))
        words = text.split()
        lines, cur = [], " " * indent
        broken = {}  # line index -> (head, rest, word) where a word was hyphenated
        pending = list(words)
        while pending:
            word = pending.pop(0)
            room = measure - len(cur) - (0 if not cur.strip() else 1)
            if len(word) <= room:
                cur = (cur + " " + word) if cur.strip() else cur + word
                continue
            fitted = [s for s in self.splits(word) if len(s[0]) <= room]
            if fitted:
                head, rest = fitted[-1]
                broken[len(lines)] = (head, rest, word)
                lines.append((cur + " " + head) if cur.strip() else cur + head)
                cur = ""
                pending.insert(0, rest)
                continue
            if cur.strip():
                lines.append(cur)
                cur = ""
                pending.insert(0, word)
                continue
            fault(faults, where, f"the word {word!r} is wider than the page ({measure} letters) "
                                 "and the hyphenation patterns do not break it")
            cur = word[:measure]
        if cur.strip() or not lines:
            lines.append(cur)
        # On a page wider than the writer draws a short line on, a short last
        # line takes words from the line above.
        shortest = measure - MOST_TRAILING_BLANKS_DRAWN
        while len(lines) >= 2 and 0 < len(lines[-1].strip()) and len(lines[-1]) < shortest:
            above = lines[-2].rsplit(" ", 1)
            if len(above) < 2 or len(above[0]) < shortest:
                break
            last = above[1] + " " + lines[-1]
            # Half a word comes down whole, joined again with its other half.
            head, rest, word = broken.get(len(lines) - 2, (None, None, None))
            if head == above[1]:
                if not lines[-1].startswith(rest):
                    break
                last = word + lines[-1][len(rest):]
            if len(last) > measure:
                break
            lines[-2], lines[-1] = above[0], last
            broken.pop(len(lines) - 2, None)
        return lines

    def page(self, text, measure, count, where, faults):
        text = unicodedata.normalize("NFC", text)
        parts = text.split("\n")
        mark = None
        if parts and parts[-1].startswith("|"):
            mark = parts.pop()[1:].strip()
        lines = []
        for part in parts:
            lines += [""] if not part.strip() else self.paragraph(part, measure, where, faults)
        if mark:
            last = lines[-1].rstrip() if lines else ""
            if lines and last and len(last) + 1 + len(mark) <= measure:
                lines[-1] = last + " " * (measure - len(last) - len(mark)) + mark
            else:
                lines.append(" " * (measure - len(mark)) + mark)
        shortest = measure - MOST_TRAILING_BLANKS_DRAWN
        for line in lines:
            if line.strip() and len(line.rstrip()) < shortest:
                fault(faults, where, f"the line {line.strip()!r} is too short to be drawn on a page "
                                     f"{measure} letters wide (at least {shortest} letters)")
        if len(lines) > count:
            fault(faults, where, f"{len(lines)} lines do not fit the window of {count} lines "
                                 f"of {measure} letters: shorten the text")
        if lines and lines[0][:1] == "i":
            fault(faults, where, "a page may not start with a small i (the mirror pages' font "
                                 "sets a wider pitch for it)")
        lines = [l.ljust(measure) for l in lines[:count]]
        lines += [" " * measure] * (count - len(lines))
        return lines


def geometry(template):
    """msgctxt of each page -> (measure, lines), from the template's comments."""
    out = {}
    for e in read_po(template):
        for c in e["comments"]:
            m = re.match(r"Page: (\d+) letters wide, at most (\d+) lines", c)
            if m:
                out[e.get("msgctxt", "")] = (int(m.group(1)), int(m.group(2)))
    return out


def cxx_string(s):
    out = ['"']
    for ch in s:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def translated(entries):
    return [e for e in entries if e.get("msgstr") and "fuzzy" not in e["flags"] and e["msgid"]]


def collect(source_dir, po_dir=None, leave_out_unfit=False, languages=LANGUAGES):
    """Each language's texts, laid out: {lang: (said, pages)}, and the faults."""
    template = os.path.join(source_dir, "po", "quantamirage.pot")
    shapes = geometry(template)
    faults, out = [], {}
    for lang in languages:
        layout = None
        said, pages = [], []
        po = os.path.join(po_dir or os.path.join(source_dir, "po"), lang + ".po")
        for e in translated(read_po(po) if os.path.exists(po) else []):
            ctx, english = e.get("msgctxt", ""), e["msgid"]
            text = unicodedata.normalize("NFC", e["msgstr"])
            where = f"po/{lang}.po, {ctx!r}"
            if ctx.startswith("page: "):
                if ctx not in shapes:
                    continue
                layout = layout or Layout(lang)
                page_faults = []
                lines = layout.page(text, *shapes[ctx], where, page_faults)
                if page_faults and leave_out_unfit:
                    continue
                faults += page_faults
                pages.append((english, lines))
                continue
            if ctx.startswith(("web: ", "web script: ")):
                continue  # the web page's own texts go to the page's script
            room = ROOM.get(ctx, len(english))
            if len(text) > room and not leave_out_unfit:
                fault(faults, where, f"{text!r} is {len(text)} letters long, and its place "
                                     f"has room for {room}")
            said.append((ctx, english, text))
        # Sorted as the program searches them: by the UTF-8 bytes.
        key = lambda t: tuple(x.encode("utf-8") if isinstance(x, str) else x for x in t[:2])
        said.sort(key=key)
        pages.sort(key=lambda p: p[0].encode("utf-8"))
        out[lang] = (said, pages)
    return out, faults


def report(faults):
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


def tables(source_dir, out, po_dir=None, leave_out_unfit=False):
    texts, faults = collect(source_dir, po_dir, leave_out_unfit)
    if faults:
        return report(faults)
    code = ["// Generated by tools/texts.py from po/*.po; do not edit.",
            '#include "apps/translations.h"', "", "namespace qm {", "namespace {", ""]
    langs = []
    for lang, (said, pages) in texts.items():
        name = lang.capitalize()
        code.append(f"constexpr SaidText k{name}Said[] = {{")
        code += [f"    {{{cxx_string(c)}, {cxx_string(en)}, {cxx_string(t)}}}," for c, en, t in said]
        code.append("    {\"\", \"\", \"\"}};")
        for i, (_, lines) in enumerate(pages):
            code.append(f"constexpr std::string_view k{name}Page{i}[] = {{")
            code += [f"    {cxx_string(l)}," for l in lines]
            code.append("};")
        code.append(f"constexpr PageText k{name}Pages[] = {{")
        code += [f"    {{{cxx_string(en)}, k{name}Page{i}}}," for i, (en, _) in enumerate(pages)]
        code.append("    {\"\", {}}};")
        langs.append(f"    {{\"{lang}\", std::span(k{name}Said).first({len(said)}), "
                     f"std::span(k{name}Pages).first({len(pages)})}},")
    code.append("constexpr LanguageTexts kLanguageTexts[] = {")
    code += langs
    code += ["};", "", "}  // namespace", "",
             "const LanguageTexts* CompiledTexts(std::string_view code) {",
             "  for (const LanguageTexts& l : kLanguageTexts) {",
             "    if (l.code == code) return &l;",
             "  }",
             "  return nullptr;",
             "}", "", "}  // namespace qm"]
    write_atomic(out, "\n".join(code) + "\n")
    return 0


# The web page's program texts, one record a text, fields apart (the web
# front end's reading of them: platform/web/web_language.cpp).
FIELD, RECORD = "\x1f", "\x1e"


def web(source_dir, lang, out):
    import json
    texts, faults = collect(source_dir, None, False, (lang,))
    if faults:
        return report(faults)
    said, pages = texts[lang]
    records = ["S" + FIELD + FIELD.join(t) for t in said]
    records += ["P" + FIELD + FIELD.join([en] + lines) for en, lines in pages]
    po = os.path.join(source_dir, "po", lang + ".po")
    entries = translated(read_po(po))
    page = {e["msgctxt"]: e["msgstr"] for e in entries if e.get("msgctxt", "").startswith("web: ")}
    # The scripts' texts, by context and English (qm-language.js).
    script = {e["msgctxt"] + "\x04" + e["msgid"]: e["msgstr"] for e in entries
              if e.get("msgctxt", "").startswith("web script: ")}
    body = {"page": page, "script": script, "program": "".join(r + RECORD for r in records)}
    write_atomic(out, json.dumps(body, ensure_ascii=False, sort_keys=True) + "\n")
    return 0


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
    if len(argv) in (4, 5, 6) and argv[1] == "tables":
        return tables(argv[2], argv[3], argv[4] if len(argv) >= 5 else None,
                      len(argv) == 6 and argv[5] == "--leave-out-unfit")
    if len(argv) == 5 and argv[1] == "web":
        return web(argv[2], argv[3], argv[4])
    if len(argv) == 6 and argv[1] == "layout":
        faults = []
        lines = Layout(argv[2]).page(argv[5].replace("\\n", "\n"), int(argv[3]), int(argv[4]),
                                     "layout", faults)
        print("\n".join(f"|{l}|" for l in lines))
        for f in faults:
            print(f, file=sys.stderr)
        return 1 if faults else 0
    if len(argv) >= 4 and argv[1] == "check":
        return check(argv[2], argv[3], argv[4:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
