#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web module's functions that can never be on the stack while it sleeps.

Asyncify instruments every function that may reach a sleep; left to itself
it must assume that any indirect call may, and with JavaScript exceptions
most calls are indirect: a call that may throw goes out to an invoke_*
import, which calls the function back through the table. Most of those name
their function by a constant table index, though. This follows the calls:
invoke_X with a constant index reaches that one function, otherwise the
table's functions of signature X; call_indirect of type T reaches the
table's functions of type T; the functions of the hand-kept list (KEPT) are
taken at their word and reach nothing. A function that reaches no sleeping
import is listed, after the hand-kept patterns, for -sASYNCIFY_REMOVE.

Usage: asyncify_remove.py WASM-DIS MODULE.wasm KEPT.json OUT.json SOURCE...
WASM-DIS: binaryen's disassembler.
MODULE: the program linked as for the page but with nothing instrumented
(-sASYNCIFY_REMOVE=["*"]) and its function names (--profiling-funcs), so its
functions are those Asyncify will see. The sleeping imports are
emscripten_sleep and every EM_ASYNC_JS of the SOURCE files.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

NAME = r'\$((?:[^\s()\\]|\\[0-9a-fA-F]{2}|\\.)+)'
LETTERS = {'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}


def unescape(name):
    return re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = re.findall(r'\(param (?:\$\S+ )?((?:[if](?:32|64) ?)+)\)', text)
    results = re.findall(r'\(result ((?:[if](?:32|64) ?)+)\)', text)
    flat = lambda groups: tuple(t for g in groups for t in g.split())
    return flat(params), flat(results)


def invoke_signature(name):
    m = re.fullmatch(r'(?:legalimport\$)?invoke_([vijfd])([ijfd]*)', name)
    if not m:
        return None
    result = () if m.group(1) == 'v' else (LETTERS[m.group(1)],)
    return tuple(LETTERS[c] for c in m.group(2)), result


def passes_whole(name):
    """Whether emcc and binaryen hand this name to Asyncify unchanged: emcc
    turns "." into " ", "#" into "&" and "?" into ","; binaryen splits the
    list at "," and joins the pieces again where brackets are open, and takes
    a name it does not find for a pattern if it holds a "*"."""
    if re.search(r'[.#?*]', name):
        return False
    depth = 0
    for c in name:
        depth += (c in '(<[{') - (c in ')>]}')
        if depth < 0:
            return False
    return depth == 0


def operands(body, at):
    """The operand expressions of the call whose name ends at `at`."""
    args, depth, start = [], 0, None
    for i in range(at, len(body)):
        c = body[i]
        if c == '(':
            if depth == 0:
                start = i
            depth += 1
        elif c == ')':
            if depth == 0:
                return args
            depth -= 1
            if depth == 0:
                args.append(re.sub(r'\s+', ' ', body[start:i + 1]))
    return args


def main():
    wasm_dis, module, kept, out, sources = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
    sleepers = {'emscripten_sleep'}
    for source in sources:
        with open(source, encoding='utf-8') as f:
            sleepers.update(re.findall(r'EM_ASYNC_JS\(\s*[^,]+,\s*(\w+)', f.read()))

    with tempfile.TemporaryDirectory() as tmp:
        wat = os.path.join(tmp, 'module.wat')
        subprocess.run([wasm_dis, module, '-o', wat], check=True)
        with open(wat, encoding='utf-8', errors='surrogateescape') as f:
            text = f.read()

    types = {m.group(1): signature(m.group(2))
             for m in re.finditer(r'^ \(type ' + NAME + r' \(func(.*)\)\)$', text, re.M)}
    imports = set(re.findall(r'^ \(import "[^"]*" "[^"]*" \(func ' + NAME, text, re.M))
    table = []
    for m in re.finditer(r'^ \(elem \(i32\.const (\d+)\)(.*)\)$', text, re.M):
        start = int(m.group(1))
        names = re.findall(NAME, m.group(2))
        table.extend([None] * (start + len(names) - len(table)))
        table[start:start + len(names)] = names

    if not table:
        sys.exit('asyncify_remove.py: no table found in ' + module)

    starts = list(re.finditer(r'^ \(func ' + NAME + r'(.*)$', text, re.M))
    funcs = {}
    for k, m in enumerate(starts):
        end = starts[k + 1].start() if k + 1 < len(starts) else len(text)
        funcs[m.group(1)] = (signature(m.group(2)), text[m.end():end])
    by_sig = {}
    for name in table:
        if name in funcs:
            by_sig.setdefault(funcs[name][0], set()).add(name)

    # The operands of each call, as text.
    calls = {}
    for name, (_, body) in funcs.items():
        for m in re.finditer(r'\(call ' + NAME, body):
            calls.setdefault(name, []).append((m.group(1), operands(body, m.end())))
    # Where a function is only ever called directly with a constant in
    # parameter k (binaryen's merged functions take the index of the function
    # that differs so), the constants it is given there.
    exported = set(re.findall(r'^ \(export "[^"]*" \(func ' + NAME + r'\)\)$', text, re.M))
    given = {}
    for caller in calls.values():
        for callee, args in caller:
            for k, arg in enumerate(args):
                c = re.fullmatch(r'\(i32\.const (\d+)\)', arg)
                given.setdefault((callee, k), set()).add(int(c.group(1)) if c else None)

    def table_at(index):
        return table[index] if 0 <= index < len(table) and table[index] else None

    def index_targets(name, arg, sig):
        c = re.fullmatch(r'\(i32\.const (\d+)\)', arg)
        if c and table_at(int(c.group(1))):
            return {table_at(int(c.group(1)))}
        p = re.fullmatch(r'\(local\.get \$(\d+)\)', arg)
        if (p and int(p.group(1)) < len(funcs[name][0][0]) and name not in table and name not in exported
                and not re.search(r'\(local\.(?:set|tee) \$' + p.group(1) + r'\b', funcs[name][1])):
            values = given.get((name, int(p.group(1))), {None})
            if None not in values and all(table_at(v) for v in values):
                return {table_at(v) for v in values}
        return by_sig.get(sig, set())

    callees = {}
    for name, (_, body) in funcs.items():
        reach = set()
        for callee, args in calls.get(name, ()):
            sig = invoke_signature(callee) if callee in imports else None
            if sig is None:
                reach.add(callee)
            else:
                reach.update(index_targets(name, args[0] if args else '', sig))
        for t in re.findall(r'\(call_indirect (?:\$\S+ )?\(type ' + NAME + r'\)', body):
            reach.update(by_sig.get(types[t], ()))
        callees[name] = reach

    # The hand-kept list's functions never call back into the program: the
    # way through them is closed, as Asyncify will take it.
    with open(kept, encoding='utf-8') as f:
        removed = json.load(f)
    closed = re.compile('|'.join(re.escape(p).replace(r'\*', '.*') for p in removed))
    callers = {}
    for name, reach in callees.items():
        if closed.fullmatch(unescape(name)):
            continue
        for callee in reach:
            callers.setdefault(callee, set()).add(name)
    sleeping = set()
    work = [name for name in imports if name in sleepers or name.removeprefix('__asyncjs__') in sleepers]
    while work:
        name = work.pop()
        if name not in sleeping:
            sleeping.add(name)
            work.extend(callers.get(name, ()))
    if 'main' not in sleeping:
        sys.exit('asyncify_remove.py: main reaches no sleep; imports: ' + ' '.join(sorted(imports)))

    removed += sorted(n for n in map(unescape, set(funcs) - sleeping) if passes_whole(n))
    tmp = out + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        json.dump(removed, f, indent=0)
        f.write('\n')
    os.replace(tmp, out)
    print(f'asyncify_remove.py: {len(sleeping & set(funcs))} of {len(funcs)} functions can sleep')


if __name__ == '__main__':
    main()
