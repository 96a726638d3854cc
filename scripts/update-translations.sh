#!/usr/bin/env bash
# Merges the translatable texts of the program's sources into the two translation files. New texts arrive
# unfinished; translate them (in Qt Linguist or by editing the XML) before committing. Texts that vanished
# from the sources are dropped.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
lupdate="$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)"
folders=()
for f in app client shell orders quotes chart; do
  [ -d "$f" ] && folders+=("$f")
done
"$lupdate" -silent -locations none -no-obsolete "${folders[@]}" \
  -ts data/translations/quorvex_en.ts data/translations/quorvex_zh_CN.ts
