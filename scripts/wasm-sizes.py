#!/usr/bin/env python3
"""Code bytes per function of a .wasm linked with its names kept (emcc --profiling-funcs, and
wasm-opt -g if it runs after the link), largest first: where the page's download goes. For the
players' page, in build-web/app after scripts/web-build.sh: the link line of
CMakeFiles/quiver-web.dir/link.txt with --profiling-funcs added and -o pointing elsewhere, then
wasm-opt OUT.wasm -g -Oz --converge -o OUT.wasm (the build's own pass, names kept).

  scripts/wasm-sizes.py quiver.wasm                 # the 40 largest functions
  scripts/wasm-sizes.py quiver.wasm -n 0 -g nlohmann -g strtod   # every match, and their totals
  scripts/wasm-sizes.py quiver.wasm --total          # the whole code section only

Names are demangled with c++filt when it is on the path. Sizes are the raw function bodies; the
download is the compressed file (code deflates to about two fifths).
"""
import argparse
import re
import shutil
import subprocess
import sys


def leb(data, pos):
    result = shift = 0
    while True:
        byte = data[pos]
        pos += 1
        result |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return result, pos


def read_name(data, pos):
    length, pos = leb(data, pos)
    return data[pos:pos + length].decode("utf-8", "replace"), pos + length


def sections(data):
    if data[:4] != b"\0asm":
        sys.exit("not a wasm file")
    pos = 8
    while pos < len(data):
        sid = data[pos]
        size, body = leb(data, pos + 1)
        yield sid, data[body:body + size]
        pos = body + size


def function_imports(body):
    count, pos = leb(body, 0)
    functions = 0
    for _ in range(count):
        _, pos = read_name(body, pos)
        _, pos = read_name(body, pos)
        kind = body[pos]
        pos += 1
        if kind == 0:  # function: type index
            _, pos = leb(body, pos)
            functions += 1
        elif kind == 1:  # table: element type, limits
            pos += 1
            flags, pos = leb(body, pos)
            _, pos = leb(body, pos)
            if flags & 1:
                _, pos = leb(body, pos)
        elif kind == 2:  # memory: limits
            flags, pos = leb(body, pos)
            _, pos = leb(body, pos)
            if flags & 1:
                _, pos = leb(body, pos)
        elif kind == 3:  # global: value type, mutability
            pos += 2
        else:
            sys.exit(f"unknown import kind {kind}")
    return functions


def function_names(body):
    name, pos = read_name(body, 0)
    if name != "name":
        return None
    names = {}
    while pos < len(body):
        sub = body[pos]
        size, start = leb(body, pos + 1)
        if sub == 1:
            count, p = leb(body, start)
            for _ in range(count):
                index, p = leb(body, p)
                names[index], p = read_name(body, p)
        pos = start + size
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wasm")
    parser.add_argument("-n", type=int, default=40, help="functions to list (0: every one)")
    parser.add_argument("-g", "--grep", action="append", default=[], help="only names matching (regex); totals each")
    parser.add_argument("--total", action="store_true", help="print the code section's size only")
    args = parser.parse_args()
    data = open(args.wasm, "rb").read()
    imported = 0
    bodies = []
    names = {}
    code_size = 0
    for sid, body in sections(data):
        if sid == 2:
            imported = function_imports(body)
        elif sid == 10:
            code_size = len(body)
            count, pos = leb(body, 0)
            for _ in range(count):
                size, start = leb(body, pos)
                bodies.append(start + size - pos)
                pos = start + size
        elif sid == 0:
            found = function_names(body)
            if found is not None:
                names = found
    print(f"{args.wasm}: {len(data)} bytes, code section {code_size} bytes, {len(bodies)} functions"
          + ("" if names else " (no names: link with --profiling-funcs)"))
    if args.total:
        return
    rows = [(size, names.get(imported + i, f"function {imported + i}")) for i, size in enumerate(bodies)]
    if shutil.which("c++filt"):
        out = subprocess.run(["c++filt"], input="\n".join(n for _, n in rows), capture_output=True, text=True).stdout
        demangled = out.split("\n")
        rows = [(size, demangled[i] if i < len(demangled) else name) for i, (size, name) in enumerate(rows)]
    rows.sort(key=lambda r: -r[0])
    patterns = [re.compile(g) for g in args.grep]
    if patterns:
        for pattern in patterns:
            matched = [r for r in rows if pattern.search(r[1])]
            print(f"-- /{pattern.pattern}/: {len(matched)} functions, {sum(s for s, _ in matched)} bytes")
            for size, name in matched[: args.n or None]:
                print(f"{size:8d}  {name[:200]}")
    else:
        for size, name in rows[: args.n or None]:
            print(f"{size:8d}  {name[:200]}")


if __name__ == "__main__":
    main()
