#!/usr/bin/env bash
# Installs the dependencies, builds KAE and opens the editor on the sample theme.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build=${KAE_BUILD_DIR:-build}
# The first button of desktop 0 (selector 1001), so the editor opens on a page.
exec "$build/src/app/kae" "$PWD/examples/sample" 0 1001 0 "$@"
