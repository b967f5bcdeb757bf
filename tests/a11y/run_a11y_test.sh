#!/usr/bin/env bash
# The accessibility tree check in a session bus of its own.
# Usage: run_a11y_test.sh <pinecrest executable> <skin folder>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done
# The distribution's Python, where python3-pyatspi lives (not one of a version manager).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "missing python3-pyatspi (scripts/install-deps.sh installs it)"; exit 1; }
exec dbus-run-session -- "$python" "$here/a11y_tree_check.py" "$@"
