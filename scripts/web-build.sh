#!/usr/bin/env bash
# Builds the web version with Debian's Emscripten: build-web/dist/ (index.html, quiver.js,
# quiver.wasm, sw.js, the manifest and its icons, with .gz and .br copies: what players get) and build-web/dist-test/ (the
# same game with the hooks the browser tests use), and prints the players' download size.
#   scripts/web-build.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# Emscripten's optimiser needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j6 --target quiver-web quiver-web-test quiver-floor
dist="$here/build-web/dist"
# The home-screen icons are cut from a picture of level 1 that the headless game draws, so they
# need the desktop build's quiver-sim and quiver-icons (and an EGL driver, as every screenshot).
cmake --preset default >/dev/null
cmake --build --preset default -j6 --target quiver-sim quiver-icons >/dev/null
shot="$here/build-web/icon-shot.png"
if ! "$here/build/app/quiver-sim/quiver-sim" --levels 1 --bot straight --screenshot "$shot" --at 3 --size 1080x1920 \
     >/dev/null 2>"$shot.log"; then
  cat "$shot.log" >&2
  echo "web-build: the picture for the icons could not be drawn (see above)" >&2
  exit 1
fi
mkdir -p "$dist/icons"
"$here/build/app/quiver-icons/quiver-icons" "$shot" "$dist/icons"
# Ready-compressed copies beside each text and code file, so any static host can serve them as they
# are (gzip -9 and brotli -q 11; the icons are PNG, compressed already). The sizes are what a
# player's visit downloads (the icons come only when the page is installed).
total_gz=0
total_br=0
sizes=""
for file in quiver.wasm quiver.js index.html sw.js manifest.webmanifest; do
  gzip -9nkf "$dist/$file"
  brotli -q 11 -kf "$dist/$file"
  gz=$(stat -c %s "$dist/$file.gz")
  br=$(stat -c %s "$dist/$file.br")
  total_gz=$((total_gz + gz))
  total_br=$((total_br + br))
  sizes="$sizes${sizes:+, }$file $gz / $br"
done
echo "web-build: $dist ready; download in bytes (gzip -9 / brotli -q 11): $sizes; total $total_gz / $total_br"
