#!/usr/bin/env bash
# Configures and builds KAE in build/ (or $KAE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KAE_BUILD_DIR:-build}
jobs=${KAE_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
