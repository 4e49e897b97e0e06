#!/usr/bin/env bash
# Writes the resource script of the host's icons for windres, from the list ikony.sh made
# ("NAME<TAB>FILE" per line): each icon as the group icon NAME and, unless it is MAINICON, also
# as "XC_" + NAME, the host's second style, as the Linux resource packer does.
#   ikony-rc.sh LIST OUT
set -euo pipefail
list=$1 out=$2
: >"$out.tmp"
while IFS=$'\t' read -r name file; do
  printf '%s ICON "%s"\n' "$name" "$file" >>"$out.tmp"
  [[ "$name" == MAINICON ]] || printf 'XC_%s ICON "%s"\n' "$name" "$file" >>"$out.tmp"
done <"$list"
mv "$out.tmp" "$out"
