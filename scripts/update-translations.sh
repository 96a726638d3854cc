#!/usr/bin/env bash
# Merges the translatable texts of the program's sources into the translation files: the foundation and the
# trade client into quorvex_<language>.ts, each window area (shell, orders, quotes, chart) into its own
# <area>_<language>.ts. New texts arrive unfinished; translate them (in Qt Linguist or by editing the XML)
# before committing. Texts that vanished from the sources are dropped.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
lupdate="$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)"
ts=data/translations
"$lupdate" -silent -locations none -no-obsolete app client -ts "$ts/quorvex_en.ts" "$ts/quorvex_zh_CN.ts"
for area in shell orders quotes chart; do
  if [ -d "$area" ]; then
    "$lupdate" -silent -locations none -no-obsolete "$area" -ts "$ts/${area}_en.ts" "$ts/${area}_zh_CN.ts"
  fi
done
