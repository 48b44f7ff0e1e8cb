#!/usr/bin/env bash
# Links the players' page again with its function names kept, into build-web/names/, for
# web/wasm-sizes.py to list what its code is made of. Same objects, same flags and the same size
# pass as build-web/dist/ (names change no code), so the sizes are the players' own.
# Run after scripts/web-build.sh (or a web build of quiver-web).
#   web/wasm-names.sh && web/wasm-sizes.py build-web/names/quiver.wasm --groups
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="$here/build-web/app"
link="$app/CMakeFiles/quiver-web.dir/link.txt"
if [[ ! -f $link ]]; then
  echo "wasm-names: no players' page build in build-web/ (run scripts/web-build.sh first)" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs
mkdir -p "$here/build-web/names"
command=$(sed 's| -o ../dist/quiver.js | -o ../names/quiver.js --profiling-funcs |' "$link")
if [[ $command != *"../names/quiver.js"* ]]; then
  echo "wasm-names: the link command in $link no longer writes ../dist/quiver.js; update this script" >&2
  exit 1
fi
(cd "$app" && eval "$command")
wasm-opt "$here/build-web/names/quiver.wasm" -Oz --converge -g -o "$here/build-web/names/quiver.wasm"
echo "wasm-names: $here/build-web/names/quiver.wasm ($(stat -c %s "$here/build-web/names/quiver.wasm") bytes with names)"
