#!/usr/bin/env bash
# Builds and starts the tool. With no supported device plugged in it runs on the
# simulated devices; any arguments are passed to the tool.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
"$root/scripts/build.sh" "$build" >&2
exe="$build/bin/pinecrestctl"
if (($# == 0)); then
  set -- --auto list
fi
exec "$exe" "$@"
