#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compiles a probe source as a file of a program library would be compiled.

    probe.py COMPILE_COMMANDS FOLDER SOURCE_FILE

Takes the compile command of one of FOLDER's sources from the build's
compile_commands.json, puts SOURCE_FILE in its place and runs the compiler
with -fsyntax-only; the exit status is the compiler's (125: no such command).
"""

import json
import os
import shlex
import subprocess
import sys


def main(commands_path, folder, probe):
    with open(commands_path, encoding="utf-8") as f:
        entries = json.load(f)
    source_root = os.path.realpath(os.environ["QM_SOURCE_DIR"])
    prefix = os.path.join(source_root, folder) + os.sep
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(prefix) and os.path.dirname(path) + os.sep == prefix:
            break
    else:
        print(f"probe: no compile command for a source in {folder}/", file=sys.stderr)
        return 125
    args = entry.get("arguments") or shlex.split(entry["command"])
    out, skip = [args[0]], False
    for arg in args[1:]:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ", "-c"):
            skip = arg != "-c"
        elif arg in ("-MD", "-MMD") or os.path.realpath(os.path.join(entry["directory"], arg)) == path:
            pass
        else:
            out.append(arg)
    out += ["-fsyntax-only", "-x", "c++", os.path.abspath(probe)]
    return subprocess.run(out, cwd=entry["directory"], stdout=subprocess.DEVNULL).returncode


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
