#!/usr/bin/env bash
# The window replays a pointer trace recorded by the headless runner to the same report lines:
# quiver-sim's planner plays the five levels and records its finger, then `quiver --replay` plays that
# trace in a real window (on a virtual display) at the fixed step, and the lines must match byte
# for byte. Exit 77 (skipped) when there is no virtual display to open the window on.
#   window_replay_test.sh <quiver-sim> <quiver>
set -euo pipefail
sim="$1"
quiver="$2"
if ! command -v xvfb-run >/dev/null; then
  echo "window_replay_test: xvfb-run is missing (Debian package xvfb); skipped"
  exit 77
fi
# In a sanitizer build, the system's GL drivers and D-Bus keep a few allocations until exit, which
# the leak checker would report as the window's; the game's own leaks are the test suites' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$sim" --levels 5 --bot planner --seed 11 --record "$dir/run.trace" --report json >"$dir/headless.jsonl" 2>"$dir/headless.log"
xvfb-run -a "$quiver" --replay "$dir/run.trace" --levels 5 --report json >"$dir/window.jsonl" 2>"$dir/window.log" || {
  echo "window_replay_test: the window's replay failed:"
  tail -20 "$dir/window.log"
  exit 1
}
if ! diff "$dir/headless.jsonl" "$dir/window.jsonl"; then
  echo "window_replay_test: the window's replay differs from the headless run (< headless, > window)"
  exit 1
fi
echo "window_replay_test: $(wc -l <"$dir/window.jsonl") level reports alike in the window and headless"
