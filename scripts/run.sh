#!/usr/bin/env bash
# Builds and starts the desktop application; any arguments are passed to it.
# Without a display it runs headless (offscreen), which is useful only for
# checks such as --measure-startup; use xvfb-run to see it on a virtual screen.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
"$root/scripts/build.sh" "$build" >&2
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: starting headless (QT_QPA_PLATFORM=offscreen)." >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/bin/pinecrest" "$@"
