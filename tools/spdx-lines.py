#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts an SPDX licence line at the top of every source file that has none.

    tools/spdx-lines.py [FILE ...]     (default: every file git tracks)

The line goes first, or after a first line that must stay first (#!, <?xml,
<!doctype). A file that already names its licence in its first five lines is
left alone, so the script can be run again after new files come in. Formats
without comments (JSON, Markdown, pictures, data) are skipped.
"""

import os
import subprocess
import sys

ID = "SPDX-License-Identifier: "
PROJECT = "GPL-3.0-or-later"
# Files under other terms: the Hershey font tables and the AppStream metadata.
OTHER = {
    "platform/fonts/hershey_data.cpp": "LicenseRef-Hershey",
    "packaging/org.quantamirage.QuantaMirage.metainfo.xml.in": "CC0-1.0",
}


def comment(path):
    """The comment form of the licence line for this file, or None."""
    name = os.path.basename(path)
    ext = name.rsplit(".", 1)[-1] if "." in name else ""
    if name.endswith(".in"):
        ext = name[:-3].rsplit(".", 1)[-1]
    if ext in ("cpp", "h", "hpp", "c", "js", "mjs"):
        return "// {}"
    if ext in ("sh", "py", "cmake") or name in ("CMakeLists.txt", "Makefile", "run", "rules") \
            or ext in ("desktop", "gitignore"):
        return "# {}"
    if ext == "css":
        return "/* {} */"
    if ext in ("html", "svg", "xml"):
        return "<!-- {} -->"
    if ext == "6":
        return '.\\" {}'
    return None


def keeps_first_line(line):
    low = line.lower()
    return line.startswith("#!") or low.startswith("<?xml") or low.startswith("<!doctype")


def main(argv):
    paths = argv[1:] or subprocess.run(["git", "ls-files"], check=True, capture_output=True,
                                       text=True).stdout.split()
    changed = 0
    for path in paths:
        form = comment(path)
        if form is None or not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines(keepends=True)
        if any(ID in line for line in lines[:5]):
            continue
        licence = OTHER.get(path.removeprefix("./"), PROJECT)
        line = form.format(ID + licence) + "\n"
        at = 1 if lines and keeps_first_line(lines[0]) else 0
        lines.insert(at, line)
        # Written in place, as an editor saves: the file keeps its mode and links.
        with open(path, "w", encoding="utf-8") as f:
            f.writelines(lines)
        changed += 1
        print(path)
    print(f"spdx-lines: {changed} files given a licence line", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
