#!/usr/bin/env bash
# Installs the dependencies, builds the editor and kae-theme (not the tests
# and benchmarks: scripts/test.sh builds those) and opens the editor on the
# sample theme.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${KAE_BUILD_DIR:-build}
jobs=${KAE_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target kae kae-theme
# The first button of desktop 0 (selector 1001), so the editor opens on a page.
exec "$build/src/app/kae" "$PWD/examples/sample" 0 1001 0
