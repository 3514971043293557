#!/usr/bin/env bash
# Takes the README's screenshots: the editor on the sample theme under a
# virtual X server, one picture per page, into docs/screenshots/.
# Needs xvfb-run and ImageMagick's import (apt-get install xvfb imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KAE_BUILD_DIR:-build}
out=docs/screenshots
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# name, then the editor's four arguments after the theme folder
shots=(
  "button 0 1001 0"
  "desktop 0 0 0"
  "form 1001 0 0"
  "shape 0 7 0"
)
for shot in "${shots[@]}"; do
  read -r name desktop selector mode <<<"$shot"
  VARNISK_REGISTRY=$scratch/registry.reg xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
    '$build/src/app/kae' '$PWD/examples/sample' $desktop $selector $mode &
    sleep 3
    import -window root -crop 792x570+0+0 '$out/$name.png'
    kill %1" 2>/dev/null
  echo "$out/$name.png"
done
cp "$out/button.png" docs/screenshot.png
