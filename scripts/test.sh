#!/usr/bin/env bash
# Installs the dependencies, builds KAE and runs every test.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build=${KAE_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
# D-Bus tests need a session bus of their own.
dbus-run-session -- ctest --test-dir "$build" --output-on-failure -j 2
