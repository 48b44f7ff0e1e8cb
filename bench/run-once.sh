#!/usr/bin/env bash
# Runs every benchmark of quiver-bench once, briefly, and fails if any of them reports an error
# (a bench level that no longer builds, say). Timings are printed and never judged.
#   bench/run-once.sh build-ci/bench/quiver-bench
set -euo pipefail
bench="${1:?usage: bench/run-once.sh <quiver-bench>}"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_min_time=0.01 --benchmark_out="$out" --benchmark_out_format=json
errors="$(grep -c '"error_occurred": true' "$out" || true)"
if [[ "$errors" != 0 ]]; then
  echo "quiver-bench: $errors benchmark(s) reported an error:" >&2
  grep -A1 '"error_occurred": true' "$out" | sed -n 's/.*"error_message": "\(.*\)".*/  \1/p' >&2
  exit 1
fi
echo "quiver-bench: every benchmark ran without an error"
