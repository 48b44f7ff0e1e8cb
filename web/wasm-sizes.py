#!/usr/bin/env python3
"""Lists what a page's quiver.wasm spends its bytes on: every function's body size, by name.

The players' page carries no names; web/wasm-names.sh links the same page with its function names
kept (build-web/names/quiver.wasm) for this listing. The sizes are raw code bytes; the download is
about 42% of them once deflated.

  web/wasm-sizes.py build-web/names/quiver.wasm              # the 40 largest functions
  web/wasm-sizes.py build-web/names/quiver.wasm --top 200
  web/wasm-sizes.py build-web/names/quiver.wasm --grep 'std::__2::function'   # a sum over names
  web/wasm-sizes.py build-web/names/quiver.wasm --groups     # sums by namespace / kind
  web/wasm-sizes.py old.wasm --diff new.wasm                  # what grew and shrank, by name
"""

import argparse
import re
import sys

SECTION_NAMES = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
                 7: "export", 8: "start", 9: "element", 10: "code", 11: "data", 12: "data count"}


def read_uleb(data, at):
    value = 0
    shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def read_name(data, at):
    size, at = read_uleb(data, at)
    return data[at:at + size].decode("utf-8", "replace"), at + size


def count_imported_functions(data, start, end):
    count, at = read_uleb(data, start)
    functions = 0
    for _ in range(count):
        _, at = read_name(data, at)
        _, at = read_name(data, at)
        kind = data[at]
        at += 1
        if kind == 0:  # a function: its type index
            _, at = read_uleb(data, at)
            functions += 1
        elif kind == 1:  # a table: element type and limits
            at += 1
            flags, at = read_uleb(data, at)
            _, at = read_uleb(data, at)
            if flags & 1:
                _, at = read_uleb(data, at)
        elif kind == 2:  # a memory: limits
            flags, at = read_uleb(data, at)
            _, at = read_uleb(data, at)
            if flags & 1:
                _, at = read_uleb(data, at)
        elif kind == 3:  # a global: value type and mutability
            at += 2
        else:
            raise ValueError(f"unknown import kind {kind}")
    return functions


def read_module(path):
    """Returns (sections as [(name, bytes)], {function index: name}, [(index, body bytes)])."""
    data = open(path, "rb").read()
    if data[:4] != b"\0asm":
        raise ValueError(f"{path} is not a wasm module")
    at = 8
    sections = []
    names = {}
    bodies = []
    imported = 0
    while at < len(data):
        kind = data[at]
        size, body = read_uleb(data, at + 1)
        end = body + size
        label = SECTION_NAMES.get(kind, str(kind))
        if kind == 0:
            custom, inner = read_name(data, body)
            label = f"custom {custom}"
            if custom == "name":
                while inner < end:
                    sub = data[inner]
                    sub_size, sub_at = read_uleb(data, inner + 1)
                    if sub == 1:  # function names
                        count, p = read_uleb(data, sub_at)
                        for _ in range(count):
                            index, p = read_uleb(data, p)
                            names[index], p = read_name(data, p)
                    inner = sub_at + sub_size
        elif kind == 2:
            imported = count_imported_functions(data, body, end)
        elif kind == 10:
            count, p = read_uleb(data, body)
            for i in range(count):
                body_size, p2 = read_uleb(data, p)
                bodies.append((imported + i, body_size + (p2 - p)))
                p = p2 + body_size
        sections.append((label, end - at))
        at = end
    return sections, names, bodies


# Rough groups for --groups: the first pattern a name matches.
GROUPS = [
    ("std::function machinery", r"std::__2::__function::"),
    ("shared_ptr control blocks", r"__shared_ptr_emplace|__shared_ptr_pointer|__shared_weak_count"),
    ("printf family", r"printf|^fmt_|^pop_arg|^out$|^pad$|^fmt_fp|^__fwritex|^frexp"),
    ("iostream / locale", r"basic_ostream|basic_istream|basic_streambuf|locale|ctype|num_put|num_get|ios_base"),
    ("libc++ containers / strings", r"std::__2::"),
    ("libc / runtime", r"^(emscripten_|__|mem|str|sbrk|dlmalloc|emmalloc|malloc|free|realloc|calloc)"),
    ("quiver::sdk", r"quiver::sdk::"),
    ("quiver (game and engine)", r"quiver::"),
]


def group_of(name):
    for label, pattern in GROUPS:
        if re.search(pattern, name):
            return label
    return "other"


def sized_names(path):
    sections, names, bodies = read_module(path)
    return sections, [(size, names.get(index, f"$func{index}")) for index, size in bodies]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wasm")
    parser.add_argument("--top", type=int, default=40)
    parser.add_argument("--grep", help="only names matching this regular expression (and their sum)")
    parser.add_argument("--groups", action="store_true", help="sums by rough groups of names")
    parser.add_argument("--diff", metavar="NEW_WASM", help="compare sums per name with another module")
    args = parser.parse_args()

    sections, functions = sized_names(args.wasm)
    if args.diff:
        _, other = sized_names(args.diff)
        before, after = {}, {}
        for size, name in functions:
            before[name] = before.get(name, 0) + size
        for size, name in other:
            after[name] = after.get(name, 0) + size
        changes = sorted(((after.get(n, 0) - before.get(n, 0), n) for n in set(before) | set(after)),
                         key=lambda c: c[0])
        changes = [c for c in changes if c[0] != 0]
        shown = changes if len(changes) <= 2 * args.top else changes[:args.top] + [None] + changes[-args.top:]
        for change in shown:
            if change is None:
                print("     ...")
                continue
            print(f"{change[0]:+8d}  {change[1][:160]}")
        print(f"code: {sum(before.values())} -> {sum(after.values())} bytes "
              f"({sum(after.values()) - sum(before.values()):+d}), functions {len(functions)} -> {len(other)}")
        return 0

    if args.grep:
        pattern = re.compile(args.grep)
        functions = [f for f in functions if pattern.search(f[1])]
    functions.sort(reverse=True)
    if args.groups:
        sums = {}
        for size, name in functions:
            label = group_of(name)
            count, total = sums.get(label, (0, 0))
            sums[label] = (count + 1, total + size)
        for label, (count, total) in sorted(sums.items(), key=lambda s: -s[1][1]):
            print(f"{total:8d}  {count:5d}  {label}")
    else:
        for size, name in functions[:args.top]:
            print(f"{size:8d}  {name[:160]}")
    total = sum(size for size, _ in functions)
    print(f"{total} bytes in {len(functions)} functions" + (f" matching {args.grep}" if args.grep else ""))
    if not args.grep:
        print("sections: " + ", ".join(f"{label} {size}" for label, size in sections))
    return 0


if __name__ == "__main__":
    sys.exit(main())
