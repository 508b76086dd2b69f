#!/usr/bin/env bash
# Installs what Pelmar needs, builds it and starts it; arguments go to pelmar.
# Without a display, Pelmar runs on a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh >/dev/null
program="${PELMAR_BUILD_DIR:-build}/bin/pelmar"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"
