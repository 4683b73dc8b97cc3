#!/usr/bin/env bash
# Builds what a user runs in build-release/ (optimised, without the sanitizers the
# tests use), sets up a demo office once (kept for later runs) and starts the
# client screen on it. Without a display the screen is served over VNC.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh release

demo="${CASEWRIGHT_DEMO_DIR:-$HOME/.local/share/casewright-demo}"
if [ ! -f "$demo/config/registry.reg" ]; then
  echo "Setting up a demo office in $demo"
  ./build-release/bin/cwsetup init "$demo" --demo > /dev/null
fi
export CASEWRIGHT_REGISTRY="$demo/config/registry.reg"
export CASEWRIGHT_WINDIR="$demo/config"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  port="${CASEWRIGHT_VNC_PORT:-5900}"
  echo "No display: connect a VNC viewer to localhost:$port to use the client screen."
  export QT_QPA_PLATFORM="vnc:port=$port"
fi
exec ./build-release/bin/zovozuri "$@"
