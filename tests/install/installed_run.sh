#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays one level with the installed program, which must
# find its assets by itself; checks the menu entry and the icon.
#   installed_run.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/lakeshine"
test -f "$prefix/share/applications/lakeshine.desktop"
test -f "$prefix/share/icons/hicolor/256x256/apps/lakeshine.png"
test -f "$prefix/share/lakeshine/assets/image/map_icon.png"
test -f "$build/assets/contact-sheet.png"  # the generator makes it for people, the game never loads it
if [ -e "$prefix/share/lakeshine/assets/contact-sheet.png" ]; then
  echo "installed_run: contact-sheet.png was installed" >&2
  exit 1
fi
grep -q '^Exec=lakeshine' "$prefix/share/applications/lakeshine.desktop"
out=$(cd / && "$prefix/bin/lakeshine" --autoplay --levels 1:1 --seed 2 --data-dir "$prefix/data" 2>/dev/null)
echo "$out"
echo "$out" | grep -q '^map=1 level=1 .*passed=yes'
