#!/usr/bin/env bash
# Writes a manual page in roff from a program's own --help and --version, so
# that the page says what the program says. A line of lower-case words ending
# in ':' ("exit status:") starts a section; the rest is kept as it is laid out.
# With --commands, every command listed under "commands:" gets a section with
# what "PROGRAM help COMMAND" says.
#   help_to_man.sh PROGRAM NAME "ONE-LINE DESCRIPTION" OUT.1 [--commands]
set -euo pipefail
program=$1 name=$2 description=$3 out=$4 commands=${5:-}

version=$("$program" --version)
help=$("$program" --help)

# roff: a backslash is \e, a minus \-, a line may not start with . or '.
escape() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }

# The help as sections: the usage lines first, then a section at each "word:" line.
body() {
  awk '
    BEGIN { section = "SYNOPSIS"; print ".SH SYNOPSIS"; print ".nf" }
    section == "SYNOPSIS" && /^$/ { print ".fi"; print ".SH DESCRIPTION"; print ".nf"; section = "DESCRIPTION"; next }
    /^[a-z][a-z ]*:$/ { sub(/:$/, ""); print ".fi"; print ".SH " toupper($0); print ".nf"; section = $0; next }
    section == "SYNOPSIS" { sub(/^usage: /, ""); sub(/^       /, "") }
    { print }
    END { print ".fi" }'
}

{
  upper=$(tr '[:lower:]' '[:upper:]' <<<"$name")
  echo ".TH $upper 1 \"\" \"$version\" \"User Commands\""
  echo ".SH NAME"
  echo "$name \\- $description" | sed -e 's/\([^\\]\)-/\1\\-/g'
  printf '%s\n' "$help" | escape | body | sed -e 's/^\.SH \(.*\)/.SH "\1"/' -e 's/^\\&\.SH/.SH/'
  if [[ $commands == --commands ]]; then
    echo '.SH "COMMANDS IN DETAIL"'
    printf '%s\n' "$help" | awk '/^commands:$/ { on = 1; next } on && /^$/ { exit } on && /^  [a-z]/ { print $1 }' |
      uniq | while read -r command; do
        echo ".SS \"$name $command\""
        echo ".nf"
        "$program" help "$command" | escape
        echo ".fi"
      done
  fi
} >"$out"
