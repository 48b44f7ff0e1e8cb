#!/usr/bin/env bash
# Builds Quiver and starts the game in a window (installs what is missing first).
# Extra arguments go to the game, e.g. scripts/play.sh --data-dir /tmp/quiver-save
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target quiver
exec build/app/quiver "$@"
