#!/usr/bin/env bash
# Merges the translatable texts of the program's sources into the translation files: the foundation and the
# trade client into quorvex_<language>.ts, each window area (shell, orders, quotes, chart) and the program
# into its own <area>_<language>.ts, and the folders listed in own_folders into <area>-<folder>_<language>.ts, so that
# work on one window never touches another's file. New texts arrive unfinished; translate them (in Qt
# Linguist or by editing the XML) before committing. Texts that vanished from the sources are dropped.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
lupdate="$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)"
ts=data/translations
own_folders=(orders/views quotes/ladder chart/widgets)

run_lupdate() { # <name of the file pair> <sources...>
  local name=$1
  shift
  "$lupdate" -silent -locations none -no-obsolete "$@" -ts "$ts/${name}_en.ts" "$ts/${name}_zh_CN.ts"
}

run_lupdate quorvex app client
for area in shell orders quotes chart program; do
  [ -d "$area" ] || continue
  excluded=()
  for folder in "${own_folders[@]}"; do
    if [[ $folder == "$area"/* ]]; then excluded+=(-not -path "$folder/*"); fi
  done
  mapfile -t files < <(find "$area" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.ui' \) "${excluded[@]}" | sort)
  if [ ${#files[@]} -gt 0 ]; then run_lupdate "$area" "${files[@]}"; fi
done
for folder in "${own_folders[@]}"; do
  if [ -d "$folder" ]; then run_lupdate "${folder//\//-}" "$folder"; fi
done
