#!/usr/bin/env bash
# Installs the dependencies, builds KAE and opens the editor on the sample theme.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build=${KAE_BUILD_DIR:-build}
exec "$build/src/app/kae" "$PWD/examples/sample" 0 0 0 "$@"
