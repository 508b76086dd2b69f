#!/usr/bin/env bash
# Installs what Pelmar needs, builds it and runs every test; the output ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir "${PELMAR_BUILD_DIR:-build}" --output-on-failure -j"${PELMAR_JOBS:-2}"
