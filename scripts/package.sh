#!/usr/bin/env bash
# Builds the Debian package (.deb) of the application.
# Usage: scripts/package.sh [build-dir]
# Without a folder: a release build in build-package/ without tests or
# benchmarks. With one (for instance build/), that build is packaged as it is.
# Prints the path of the .deb on its last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-package}"
"$root/scripts/install-deps.sh"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPINECREST_BUILD_TESTS=OFF -DPINECREST_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target pinecrest pinecrestctl desktop_files default_data ui_skin_data
rm -f "$build"/pinecrest_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/pinecrest_*.deb
