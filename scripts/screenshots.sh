#!/usr/bin/env bash
# Takes the README's screenshots: the editor on the sample theme under a
# virtual X server, one picture per page, into docs/screenshots/, and the
# check window on a copy of the sample with a few faults, and the help window.
# Needs xvfb-run, ImageMagick's import and xdotool
# (apt-get install xvfb imagemagick xdotool).
#   bash scripts/screenshots.sh            # every picture
#   bash scripts/screenshots.sh check form # only these
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KAE_BUILD_DIR:-build}
jobs=${KAE_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
out=docs/screenshots
mkdir -p "$out"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target kae kae-theme kae-fake-shell
scratch=$(mktemp -d)
# The pages show the theme's folder: a copy in a folder of a user's own kind,
# so that no picture shows where this checkout happens to lie.
themes=${KAE_SCREENSHOT_THEMES:-/tmp/themes}
if ! mkdir "$themes" 2>/dev/null; then
  echo "$themes is there already (another run?): remove it or set KAE_SCREENSHOT_THEMES" >&2
  exit 1
fi
trap 'rm -rf "$scratch" "$themes"' EXIT
theme=$themes/sample
cp -r examples/sample "$theme"

# name, then the editor's four arguments after the theme folder, then the
# width of the picture ("-" for the full layout's; start modes 2 to 9 open one
# theme-wide page in the compact layout), then optionally a request of the
# shell sent once the editor shows (message, wParam, lParam; 3794 opens a row
# of the list on the page; "-" for none), then optionally a boolean setting of
# the registry switched on for that picture (canvas_show: the desktop canvas).
# A picture wider than 1024 gets a screen as wide.
shots=(
  "button 0 1001 0"
  "desktop 0 0 0"
  "form 1001 0 0"
  "taskbar 0 0 4 606"
  "tray 0 0 3 606"
  "panel 0 0 2 606"
  "about 0 0 9 606"
  "clock 0 0 5 606"
  "picture 0 1 0"
  "text 0 2 0"
  "calendar 0 6 0"
  "shape 0 8 0"
  "aclock 0 0 1000"
  "list 0 1006 0"
  "menu 0 1006 0 - 3794 0 1"
  "html 0 4 0"
  "inputbox 0 5 0"
  "themelist 0 1007 0"
  "mainmenu 0 0 7 606"
  "program 0 0 6 606"
  "sound 0 0 8 606"
  "hotkeys 0 0 26 606"
  "canvas 0 1 0 1312 - - - canvas_show"
)
# The settings the pictures show: the sample as the default theme and a few
# hot keys of the shell.
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n"defaultpath"="%s/"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n"Ctrl+Alt+T"="terminal"\r\n"Alt+F2"="showform form1"\r\n"Shift+Ctrl+M"="submenu programs"\r\n' "$theme" >"$scratch/registry.reg"
# The pictures asked for, or all of them.
wanted() { (($# == 0)) || [[ " $* " == *" $name "* ]]; }
for shot in "${shots[@]}"; do
  read -r name desktop selector mode width message wparam lparam setting <<<"$shot"
  wanted "$@" || continue
  [[ -z ${width:-} || $width == - ]] && width=792
  request=""
  if [[ -n ${message:-} && $message != - ]]; then
    request="'$build/tools/fake-shell/kae-fake-shell' --send $message $wparam $lparam; sleep 1"
  fi
  registry=$scratch/registry.reg
  if [[ -n ${setting:-} ]]; then
    registry=$scratch/registry-$name.reg
    cp "$scratch/registry.reg" "$registry"
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk]\r\n"%s"=dword:00000001\r\n' "$setting" >>"$registry"
  fi
  screen_width=$((width > 1024 ? width : 1024))
  VARNISK_REGISTRY=$registry xvfb-run -a -s "-screen 0 ${screen_width}x768x24" dbus-run-session -- bash -c "
    '$build/src/app/kae' '$theme' $desktop $selector $mode &
    sleep 3
    $request
    import -window root -crop ${width}x570+0+0 '$out/$name.png'
    kill %1" 2>/dev/null
  echo "$out/$name.png"
done

name=check
if wanted "$@"; then
# The check window over the editor on a copy with a few faults: a name with
# other letter case, a damaged picture, a number that is none, a typo.
faulty=$themes/faulty
cp -r examples/sample "$faulty"
tool=$build/tools/kae-theme/kae-theme
"$tool" ini set "$faulty/desktop0.ini" picture_1 picture Logo.PNG
head -c 40 examples/sample/t_clock1.bmp >"$faulty/t_clock1.bmp"
"$tool" ini set "$faulty/desktop0.ini" button_4 x abc
"$tool" ini set "$faulty/desktop0.ini" button_4 fonsize 9
# Without a window manager the key goes to the window given the focus.
VARNISK_REGISTRY=$scratch/registry.reg xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c "
  '$build/src/app/kae' '$faulty' 0 0 0 &
  sleep 3
  xdotool windowfocus --sync \$(xdotool search --onlyvisible --name '^Properties' | head -1) key ctrl+shift+c
  sleep 2
  check=\$(xdotool search --onlyvisible --name '^Check theme' | head -1)
  [[ -n \$check ]] && import -window \$check '$out/check.png'
  kill %1
  [[ -n \$check ]]" 2>/dev/null
echo "$out/check.png"
fi

name=help
if wanted "$@"; then
# The help window, opened by F1 over the Button page.
VARNISK_REGISTRY=$scratch/registry.reg xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c "
  '$build/src/app/kae' '$theme' 0 1001 0 &
  sleep 3
  xdotool search --name '^Properties\$' windowfocus --sync key F1
  sleep 1
  import -window root -crop 900x640+0+0 '$out/help.png'
  kill %1" 2>/dev/null
echo "$out/help.png"
fi
cp "$out/button.png" docs/screenshot.png
