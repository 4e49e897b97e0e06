#!/usr/bin/env bash
# Converts the images the table names into one ICO file per resource and writes the list the
# resource packer reads ("NAME<TAB>FILE" per line).
#   ikony.sh ICOTOOL THEME_DIR TABLE OUT_DIR
set -euo pipefail
icotool=$1 theme=$2 table=$3 out=$4
mkdir -p "$out"
list="$out/ikony.list"
: >"$list.tmp"
while IFS=$'\t' read -r name image; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  context=${image%%/*} file=${image#*/}
  pngs=()
  for size in 16 24 32 48; do
    png="$theme/$context/$size/$file.png"
    [[ -e "$png" ]] && pngs+=("$(readlink -f "$png")")
  done
  if ((${#pngs[@]} == 0)); then
    echo "ikony.sh: the theme has no image $image for $name" >&2
    exit 1
  fi
  "$icotool" -c -o "$out/$name.ico" "${pngs[@]}"
  printf '%s\t%s\n' "$name" "$out/$name.ico" >>"$list.tmp"
done <"$table"
mv "$list.tmp" "$list"
