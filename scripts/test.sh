#!/usr/bin/env bash
# Builds Quiver and runs every test: the GoogleTest suites through CTest and, unless --no-browser,
# the browser test of the web build in Chromium. Installs what is missing first (scripts/setup.sh).
#   scripts/test.sh                         default preset + browser test
#   scripts/test.sh --preset asan           sanitizer build (AddressSanitizer + UBSan)
#   scripts/test.sh --preset ci --no-browser
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

preset=default
browser=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --preset) preset="$2"; shift 2 ;;
    --no-browser) browser=0; shift ;;
    *) echo "test.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done

if [[ $browser == 1 ]]; then scripts/setup.sh --web; else scripts/setup.sh; fi

jobs="$(nproc)"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"

if [[ $browser == 1 && -x scripts/browser-test.sh ]]; then
  # The browser's replay is checked against this build's headless runner.
  build_dir="$(cmake --preset "$preset" | sed -n 's/^-- Build files have been written to: //p')"
  scripts/browser-test.sh "$build_dir/app/quiver-sim/quiver-sim"
fi
