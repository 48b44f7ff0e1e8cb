#!/usr/bin/env python3
"""Fails on an #include that goes against the direction of the layers or of the game's folders.

    scripts/check-includes.py            checks the tree it lives in; prints one line a fault
    scripts/check-includes.py --graph    also prints the folder graph it found (who uses whom, how often)
    scripts/check-includes.py --root DIR checks the tree at DIR instead (its tests build small trees)

The layers (DESIGN.md): each uses only itself and what is listed for it.
    engine < render < host,  engine < sdk,  game uses sdk + engine,  tools uses game + host + render,
    app, tests and bench use anything.
Inside game/ the folders stand in one order, each using only those before it (and itself):
    base < services < economy < run < ui < levelend < core < look < audio < content
A folder of game/ not in that order is a fault of its own: give it its place here first. On top of
the order, the sub-folders of every game folder (content/level, content/hud, ...) must not use each
other in a circle. Only quoted includes are read ("engine/core/Log.h"); <...> are outside code.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LAYERS = {
    "engine": {"engine"},
    "render": {"render", "engine"},
    "host": {"host", "render", "engine"},
    "sdk": {"sdk", "engine"},
    "game": {"game", "sdk", "engine"},
    "tools": {"tools", "game", "host", "render", "sdk", "engine"},
}
GAME_ORDER = ["base", "services", "economy", "run", "ui", "levelend", "core", "look", "audio", "content"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def sources(top):
    for folder, _, files in os.walk(os.path.join(ROOT, top)):
        for name in sorted(files):
            if name.endswith((".h", ".hpp", ".cpp", ".cc")):
                yield os.path.relpath(os.path.join(folder, name), ROOT)


def includes(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def find_cycle(graph):
    """One circle of the graph as a list of nodes (first == last), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    global ROOT
    args = sys.argv[1:]
    show_graph = "--graph" in args
    if "--root" in args:
        ROOT = os.path.abspath(args[args.index("--root") + 1])
    faults = []
    counts = {}   # (from folder, to folder) -> includes
    sub_graph = {}  # game/<folder>/<sub> -> {game/<folder>/<sub>}
    where = {}    # (from sub, to sub) -> first "file:line"
    rank = {name: i for i, name in enumerate(GAME_ORDER)}

    for layer, allowed in LAYERS.items():
        for path in sources(layer):
            parts = path.split("/")
            for number, target in includes(path):
                tparts = target.split("/")
                if len(tparts) < 2 or tparts[0] not in LAYERS and tparts[0] not in ("app", "tests", "bench"):
                    continue  # a file beside this one, or an outside header
                place = f"{path}:{number}"
                if tparts[0] not in allowed:
                    faults.append(f'{place}: includes "{target}": {layer}/ may not use {tparts[0]}/ '
                                  f'(it uses only {", ".join(sorted(allowed))})')
                    continue
                if layer != "game" or tparts[0] != "game" or len(tparts) < 3 or len(parts) < 3:
                    continue
                src, dst = parts[1], tparts[1]
                counts[(src, dst)] = counts.get((src, dst), 0) + 1
                for folder in (src, dst):
                    if folder not in rank:
                        faults.append(f'{place}: game/{folder}/ has no place in the order of game folders '
                                      f'(scripts/check-includes.py GAME_ORDER)')
                if src in rank and dst in rank and rank[dst] > rank[src]:
                    faults.append(f'{place}: includes "{target}": game/{src}/ may not use game/{dst}/ '
                                  f'(order: {" < ".join(GAME_ORDER)})')
                # A file straight in the folder counts as its sub-folder ".".
                mine = parts[2] if len(parts) > 3 else "."
                theirs = tparts[2] if len(tparts) > 3 else "."
                if src == dst and mine != theirs:
                    a, b = f"game/{src}/{mine}", f"game/{dst}/{theirs}"
                    sub_graph.setdefault(a, set()).add(b)
                    where.setdefault((a, b), place)

    cycle = find_cycle(sub_graph)
    if cycle:
        steps = [f"{a} -> {b} ({where[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
        faults.append("folders use each other in a circle: " + "; ".join(steps))

    if show_graph:
        for (src, dst), n in sorted(counts.items(), key=lambda kv: (rank.get(kv[0][0], 99), kv[0][1])):
            if src != dst:
                print(f"game/{src} -> game/{dst}: {n}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-includes: {len(faults)} include(s) against the direction", file=sys.stderr)
        return 1
    print("check-includes: every include follows the direction of the layers and the game folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
