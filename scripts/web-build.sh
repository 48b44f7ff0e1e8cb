#!/usr/bin/env bash
# Builds the web version into build-web/dist/ (index.html, quiver.js, quiver.wasm) with Debian's
# Emscripten, and prints the download size.
#   scripts/web-build.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# Emscripten's optimiser needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)" --target quiver-web
dist="$here/build-web/dist"
js=$(gzip -9c "$dist/quiver.js" | wc -c)
wasm=$(gzip -9c "$dist/quiver.wasm" | wc -c)
echo "web-build: $dist ready; download (gzip -9): quiver.wasm $wasm B + quiver.js $js B = $((wasm + js)) B"
