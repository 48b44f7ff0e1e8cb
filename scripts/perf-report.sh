#!/usr/bin/env bash
# Builds what it needs and prints one table of Quiver's performance: the native benchmarks
# (quiver-bench), the headless speed (scripts/headless-speed.sh), the players'
# download (gzip -9 and brotli -q 11) and the browser figures of the game's players' page beside the
# floor page's (web/floor/: a WebGL 1 canvas that only clears, same flags), with their ratios, and
# how many WebGL calls (and draw calls) a frame of each makes.
# Browser figures come from Debian's Chromium as a phone (390 x 844, ratio 3, software renderer),
# the two pages taking turns, medians of RUNS runs (3 unless told). Nothing here judges a figure.
#   scripts/perf-report.sh [--runs N] [--no-bench]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
runs=3
bench=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --no-bench) bench=0; shift ;;
    *) echo "perf-report.sh: unknown option '$1' (use --runs N, --no-bench)" >&2; exit 2 ;;
  esac
done
out="$(mktemp -d)"
trap 'rm -rf "$out"; if [[ -n "${server:-}" ]]; then kill "$server" 2>/dev/null || true; fi' EXIT

echo "perf-report: building (web pages, quiver-bench)" >&2
scripts/web-build.sh >"$out/web-build.log" 2>&1 || { cat "$out/web-build.log" >&2; exit 1; }
if [[ $bench == 1 ]]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j6 --target quiver-bench quiver-sim >"$out/bench-build.log" 2>&1 || { cat "$out/bench-build.log" >&2; exit 1; }
  echo "perf-report: running quiver-bench" >&2
  build/bench/quiver-bench --benchmark_min_time=0.2 --benchmark_format=json >"$out/bench.json" 2>/dev/null
  echo "perf-report: running scripts/headless-speed.sh" >&2
  scripts/headless-speed.sh build/app/quiver-sim/quiver-sim >"$out/headless.txt" 2>&1 ||
    { cat "$out/headless.txt" >&2; echo "perf-report: the headless speed run failed" >&2; exit 1; }
fi

# The floor page's download, measured as the players' page is.
for file in quiver.wasm quiver.js index.html sw.js manifest.webmanifest; do
  gzip -9nkf "build-web/floor/$file"
  brotli -q 11 -kf "build-web/floor/$file"
done

if [[ ! -d web/node_modules/playwright-core ]]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund) >&2
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
# Served cross-origin isolated: only then does the page's clock read finer than a tenth of a
# millisecond, which is too coarse to time a frame's work (both pages load only their own files).
python3 - "$port" "$here/build-web" >/dev/null 2>&1 <<'PY' &
import functools, http.server, sys
class Isolated(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()
handler = functools.partial(Isolated, directory=sys.argv[2])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler).serve_forever()
PY
server=$!
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/dist/')" 2>/dev/null; then break; fi
  sleep 0.1
done
echo "perf-report: measuring both pages in Chromium ($runs runs each)" >&2
(cd web && node perf-measure.mjs --runs "$runs" "game=http://127.0.0.1:$port/dist/" "floor=http://127.0.0.1:$port/floor/") >"$out/browser.jsonl"

python3 - "$out" "$here/build-web" <<'PY'
import json, os, sys
out, web = sys.argv[1], sys.argv[2]
rows = []
def row(*cells): rows.append(cells)

bench = os.path.join(out, "bench.json")
if os.path.exists(bench):
    for b in json.load(open(bench))["benchmarks"]:
        if b.get("run_type") == "aggregate": continue
        unit = b.get("time_unit", "ns")
        extra = ", ".join(f"{k} {v:g}" for k, v in b.items()
                          if k not in ("real_time", "cpu_time", "iterations", "repetitions", "repetition_index",
                                       "threads", "family_index", "per_family_instance_index")
                          and isinstance(v, (int, float)) and not isinstance(v, bool))
        row(f"bench {b['name']}", f"{b['real_time']:.1f} {unit}", extra, "")
headless = os.path.join(out, "headless.txt")
if os.path.exists(headless):
    goals = {"straight": 1000, "planner": 500}
    for line in open(headless):
        cells = line.split()
        if len(cells) != 6 or cells[0] == "bot": continue
        bot, game_s, wall_s, cpu_s, x_wall, x_cpu = cells
        goal = f"goal {goals[bot]}x" if bot in goals else ""
        row(f"headless speed, {bot} bot (20 levels, {game_s} s of game)", f"{x_cpu} real time (CPU), {x_wall} (wall)", "", goal)

files = ["quiver.wasm", "quiver.js", "index.html", "sw.js", "manifest.webmanifest"]
def size(folder, ext): return sum(os.path.getsize(os.path.join(web, folder, f + ext)) for f in files)
for ext, label, goal in ((".gz", "gzip -9", 200 * 1000), (".br", "brotli -q 11", 165 * 1000)):
    game, floor = size("dist", ext), size("floor", ext)
    row(f"download, {label} (wasm + js + html + sw + manifest)", f"{game / 1000:.1f} KB", f"{floor / 1000:.1f} KB",
        f"{game / floor:.1f}x; goal {goal / 1000:.0f} KB")
for f in ("quiver.wasm", "quiver.js"):
    row(f"  {f}, gzip -9", f"{os.path.getsize(os.path.join(web, 'dist', f + '.gz')) / 1000:.1f} KB",
        f"{os.path.getsize(os.path.join(web, 'floor', f + '.gz')) / 1000:.1f} KB", "")

pages = {}
for line in open(os.path.join(out, "browser.jsonl")):
    line = line.strip()
    if line.startswith("{"):
        p = json.loads(line)
        pages[p["page"]] = p
g, f = pages["game"], pages["floor"]
ratio = g["ratio"]
row(f"first drawn frame, ratio {ratio:g} (ms after navigation)", f"{g['firstFrameMs']:.0f} ms", f"{f['firstFrameMs']:.0f} ms",
    f"{g['firstFrameMs'] / f['firstFrameMs']:.2f}x; goal 1.3x")
row("  of which the game's own start-up (context, boot, renderer)", f"{g['startupMs']:.0f} ms", "", "")
row("page's own work a frame (median)", f"{g['workMs']:.2f} ms", f"{f['workMs']:.2f} ms", "goal 0.5 ms")
row(f"frame interval, ratio {ratio:g} (median)", f"{g['intervalMs']:.1f} ms ({g['fps']:.1f} fps)",
    f"{f['intervalMs']:.1f} ms ({f['fps']:.1f} fps)", f"{g['fps'] / f['fps']:.2f}x the floor's fps; goal 1.0x")
row("WebGL calls a frame (median; of which draw calls)", f"{g['glCalls']:.0f} ({g['drawCalls']:.0f})",
    f"{f['glCalls']:.0f} ({f['drawCalls']:.0f})", "")

print(f"| measure | game | floor page / more | ratio, goal |")
print("|---|---|---|---|")
for r in rows: print("| " + " | ".join(r) + " |")
clock = "the pages' clock fine (served cross-origin isolated)" if g.get("fineClock") else "the pages' clock in 0.1 ms steps"
print(f"\nBrowser: Debian Chromium headless, software renderer, phone 390x844; medians of {g['runs']} runs, pages taking turns; {clock}.")
PY
