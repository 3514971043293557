#!/usr/bin/env bash
# Builds the Debian package kae_VERSION_amd64.deb from the install layout,
# in build-package/, copies it to the repository's root and prints its name
# last. lintian then reads it: an error fails the script, and its warnings are
# shown.
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${KAE_PACKAGE_BUILD_DIR:-build-package}
jobs=${KAE_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
# Debian's hardening: stack protector, fortified functions, relocations
# read-only and bound at start.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAE_BUILD_TESTS=OFF -DKAE_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build" -j "$jobs" --target kae kae-theme man-pages debian-changelog
rm -f "$build"/kae_*_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/kae_*_*.deb | head -1)
cp "$package" .
# --fail-on error: warnings are told, not fatal. Its report goes to standard
# error, so that the package's name stays the last line of standard output.
lintian --fail-on error --tag-display-limit 0 "${package##*/}" >&2
echo "${package##*/}"
