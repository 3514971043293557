#!/usr/bin/env bash
# Takes the README's screenshots: the editor on the sample theme under a
# virtual X server, one picture per page, into docs/screenshots/.
# Needs xvfb-run, ImageMagick's import and xdotool (apt-get install xvfb
# imagemagick xdotool).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KAE_BUILD_DIR:-build}
out=docs/screenshots
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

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
# The settings the pictures show: a few hot keys of the shell.
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dunmeric\\Varnisk\\HotKeys]\r\n"Ctrl+Alt+T"="terminal"\r\n"Alt+F2"="showform form1"\r\n"Shift+Ctrl+M"="submenu programs"\r\n' >"$scratch/registry.reg"
for shot in "${shots[@]}"; do
  read -r name desktop selector mode width message wparam lparam setting <<<"$shot"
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
    '$build/src/app/kae' '$PWD/examples/sample' $desktop $selector $mode &
    sleep 3
    $request
    import -window root -crop ${width}x570+0+0 '$out/$name.png'
    kill %1" 2>/dev/null
  echo "$out/$name.png"
done
# The help window, opened by F1 over the Button page.
VARNISK_REGISTRY=$scratch/registry.reg xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c "
  '$build/src/app/kae' '$PWD/examples/sample' 0 1001 0 &
  sleep 3
  xdotool search --name '^Properties\$' windowfocus --sync key F1
  sleep 1
  import -window root -crop 900x640+0+0 '$out/help.png'
  kill %1" 2>/dev/null
echo "$out/help.png"
cp "$out/button.png" docs/screenshot.png
