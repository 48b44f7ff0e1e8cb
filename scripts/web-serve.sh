#!/usr/bin/env bash
# Serves build-web/dist/ over HTTP (building it first when missing).
#   scripts/web-serve.sh [PORT] [ADDRESS]     default 127.0.0.1:8080
# For a phone on the same network: scripts/web-serve.sh 8080 0.0.0.0, then open
# http://<this machine's address>:8080/ on the phone.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${1:-8080}"
address="${2:-127.0.0.1}"
if [[ ! -f "$here/build-web/dist/quiver.wasm" ]]; then "$here/scripts/web-build.sh"; fi
echo "web-serve: http://$address:$port/ (Ctrl+C stops)"
# Python's server knows .wasm's type (application/wasm), which the browser needs to stream it.
exec python3 -m http.server "$port" --bind "$address" --directory "$here/build-web/dist"
