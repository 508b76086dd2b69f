#!/usr/bin/env bash
# Configures and builds Pelmar into build/ (or $PELMAR_BUILD_DIR), warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${PELMAR_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMAR_WERROR=ON "$@"
cmake --build "$build_dir" -j"${PELMAR_JOBS:-2}"
