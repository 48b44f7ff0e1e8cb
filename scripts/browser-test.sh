#!/usr/bin/env bash
# Builds the web version, serves it on 127.0.0.1 and plays it in Debian's Chromium as a phone
# (touch, 390 x 844, device pixel ratio 3) through playwright-core: the players' page (dist/), then
# the test page (dist-test/) played with a finger, a trace recorded by quiver-sim replayed in it, and
# the players' page offline and through an update.
# Exit code 0 when all checks pass.
#   scripts/browser-test.sh [QUIVER_SIM]   (needs: scripts/setup.sh --web; QUIVER_SIM defaults to
#                                           build/app/quiver-sim/quiver-sim, built if missing)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/web-build.sh"
sim="$(realpath -m "${1:-$here/build/app/quiver-sim/quiver-sim}")"
if [[ ! -x "$sim" ]]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j"$(nproc)" --target quiver-sim
fi
if [[ ! -d "$here/web/node_modules/playwright-core" ]]; then
  # playwright-core only: it never downloads a browser; the test drives the system's chromium.
  (cd "$here/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund)
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$here/build-web" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/dist/')" 2>/dev/null; then break; fi
  sleep 0.1
done
cd "$here/web"
node browser-test.mjs "http://127.0.0.1:$port/dist/"
node browser-play-test.mjs "http://127.0.0.1:$port/dist-test/"
node browser-replay-test.mjs "http://127.0.0.1:$port/dist-test/" "$sim"
# The players' page as an app (manifest, offline, updates) on its own server, which it switches
# to a rebuilt copy of dist/.
node browser-offline-test.mjs "$here/build-web/dist"
