#!/usr/bin/env bash
# Installs everything Quiver needs to build and test on a fresh Debian 12 machine.
# Skips packages that are already there; run as root (or with sudo available).
#   scripts/setup.sh          native build + tests
#   scripts/setup.sh --web    also the web toolchain and the browser for browser tests
set -euo pipefail

want_web=0
for arg in "$@"; do
  case "$arg" in
    --web) want_web=1 ;;
    *) echo "setup.sh: unknown option '$arg' (use --web)" >&2; exit 2 ;;
  esac
done

packages=(build-essential cmake pkg-config git
          libsdl2-dev libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev
          libegl-dev libgles-dev libegl-mesa0 libgles2 libgl1-mesa-dri xvfb xauth)
if [[ $want_web == 1 ]]; then
  packages+=(emscripten chromium fonttools brotli terser)
  # Node.js may come from elsewhere on the machine; only ask Debian for it when it is missing.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then packages+=(nodejs npm); fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup.sh: every package is already installed"
else
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  echo "setup.sh: installing ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [[ $want_web == 1 ]]; then
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [[ -f "$here/web/package.json" && ! -d "$here/web/node_modules/playwright-core" ]]; then
    (cd "$here/web" && npm install --no-audit --no-fund)
  fi
fi
