#!/usr/bin/env bash
# The bash completion of kae-theme, called as bash calls it: each line of the
# table is the words typed so far (the last one being completed) and the
# completions wanted, sorted and joined by spaces.
#   test_kae_theme_completion.sh COMPLETION-SCRIPT KAE-THEME
set -uo pipefail
source "$1"
tool=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir theme
printf '[desktop0]\r\ntype=0\r\n[button_1]\r\ntype=1\r\ntext=Home\r\n' >theme/desktop0.ini
printf '[form1]\r\ntype=10\r\n' >theme/form1.ini
touch theme/a.png theme/b.BMP theme/c.vclock theme/d.vshape theme/e.ico theme/f.mnu theme/notes.txt theme/g.zip

failed=0
check() {
    local line=$1 wanted=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$tool
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _kae_theme
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
    if [[ $got != "$wanted" ]]; then
        echo "FAILED: '$line': wanted '$wanted', got '$got'"
        failed=1
    fi
}

check "kae-theme re" "render"
check "kae-theme --v" "--version"
check "kae-theme render " "clock desktop shape skin"
check "kae-theme render clock theme/" "theme/c.vclock"
check "kae-theme render clock theme/c.vclock 12:00:00 out.png --" "--24 --help --preview"
check "kae-theme render desktop th" "theme"
check "kae-theme render desktop theme 0 out.png --s" "--scale --screen"
check "kae-theme render shape theme " "desktop0 form1"
check "kae-theme render shape theme desktop0 " "button_1 desktop0"
check "kae-theme convert theme/" "theme/a.png theme/b.BMP"
check "kae-theme info theme/" "theme/a.png theme/b.BMP theme/c.vclock theme/d.vshape"
check "kae-theme icon theme/" "theme/e.ico"
check "kae-theme icon --theme th" "theme"
check "kae-theme icon --background 255 theme/" "theme/e.ico"
check "kae-theme menu theme/" "theme/f.mnu"
check "kae-theme ini " "delkey erase get getint keys sections set"
check "kae-theme ini get theme/desktop0.ini b" "button_1"
check "kae-theme ini set theme/desktop0.ini button_1 " "text type"
check "kae-theme ini sections theme/desktop0.ini " ""
check "kae-theme check --" "--help --json"
check "kae-theme help ch" "check"
check "kae-theme p" "pack"
check "kae-theme find th" "theme"
check "kae-theme find theme kind:button --" "--help --json"
check "kae-theme pack theme out.zip --" "--force --help --json"
check "kae-theme pack theme theme/" "theme/g.zip"
check "kae-theme unpack theme/" "theme/g.zip"
check "kae-theme unpack theme/g.zip th" "theme"
exit "$failed"
