#!/usr/bin/env bash
# Builds the Debian package kae_VERSION_amd64.deb from the install layout,
# in build-package/, and copies it to the repository's root.
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${KAE_PACKAGE_BUILD_DIR:-build-package}
jobs=${KAE_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAE_BUILD_TESTS=OFF -DKAE_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$jobs" --target kae kae-theme
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/kae_*_*.deb | head -1)
cp "$package" .
echo "${package##*/}"
