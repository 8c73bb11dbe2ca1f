#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the installed game, started from
# another folder with the source tree's assets/ out of reach, draws the same picture as the build
# tree's game; then validates the desktop entry and the metainfo where their tools are installed.
#   installed-game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$prefix/bin/pagoda
[ -x "$installed" ] || { echo "FAIL: no $installed after the install"; exit 1; }
for f in share/pagoda/StreamingAssets/levels.dat share/pagoda/Resources/Faces/0.png share/pagoda/config/game.json \
         share/applications/org.pagoda.Pagoda.desktop share/metainfo/org.pagoda.Pagoda.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.pagoda.Pagoda.svg share/icons/hicolor/256x256/apps/org.pagoda.Pagoda.png \
         share/man/man6/pagoda.6.gz; do
  [ -f "$prefix/$f" ] || { echo "FAIL: the install lacks $f"; exit 1; }
done

# The binary must not know where the source tree is.
if grep -q -a -F "$source/assets" "$installed"; then
  echo "FAIL: the installed binary still names $source/assets"; exit 1
fi

shot() {  # shot PAGODA PICTURE: a fixed level and seed, from a folder of its own
  local dir; dir=$(mktemp -d -p "$work")
  (cd "$dir" && env -u PAGODA_ASSETS "$1" --headless --level 5 --seed 3 --after 1 \
      --screenshot "$2" --data-dir "$dir/data" >/dev/null)
}
shot "$build/src/pagoda" "$work/build.png"

# Hide the source tree's assets behind an empty folder for the installed run, where this machine
# lets a process have a mount namespace of its own (root, or unprivileged user namespaces).
hide=()
if [ -d "$source/assets" ]; then
  if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then hide=(unshare -m); 
  elif unshare -rm true 2>/dev/null; then hide=(unshare -rm); fi
fi
if [ ${#hide[@]} -gt 0 ]; then
  export -f shot; export work
  "${hide[@]}" bash -c "mount -t tmpfs none '$source/assets' && shot '$installed' '$work/installed.png'"
else
  echo "note: no mount namespace here; relying on the binary not naming the source tree"
  shot "$installed" "$work/installed.png"
fi
cmp -s "$work/build.png" "$work/installed.png" || { echo "FAIL: the installed game draws a different picture"; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.pagoda.Pagoda.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.pagoda.Pagoda.metainfo.xml"
fi
echo "the installed game reads its own files and draws the build tree's picture"
