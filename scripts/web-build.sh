#!/usr/bin/env bash
# Builds the web version with Debian's Emscripten: build-web/dist/ (index.html, quiver.js,
# quiver.wasm: what players download) and build-web/dist-test/ (the same game with the hooks the
# browser tests use), and prints the players' download size.
#   scripts/web-build.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# Emscripten's optimiser needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)" --target quiver-web quiver-web-test
dist="$here/build-web/dist"
js=$(gzip -9c "$dist/quiver.js" | wc -c)
wasm=$(gzip -9c "$dist/quiver.wasm" | wc -c)
echo "web-build: $dist ready; download (gzip -9): quiver.wasm $wasm B + quiver.js $js B = $((wasm + js)) B"
