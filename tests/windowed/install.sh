#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts the game, its data and its configuration where the
# program-folder rule finds them, with a desktop entry and icon; the installed game, started
# through bin/zk from another folder, opens its window and ends on Esc with exit code 0.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
prefix=$build/test-tmp/install-prefix
rm -rf "$prefix" && mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

for f in bin/zk share/zk/zk share/zk/config.ini share/zk/data/image/back.png \
         share/applications/zk.desktop share/icons/hicolor/128x128/apps/zk.png; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done

run=$build/test-tmp/install-run
rm -rf "$run" && mkdir -p "$run"
game_home "$run"
cd "$run"
cat > drive.sh <<'DRIVE'
set -u
zk=$1
source "$2"
scenes=$PWD/scenes.log
fail() { echo "$*"; kill $pid 2>/dev/null; exit 1; }
start_game
quit_from_title
DRIVE
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash drive.sh "$prefix/bin/zk" "$lib" || status=$?
grep -q "SetMediaDir : $prefix/share/zk/data/" zk.log || grep -q "SetMediaDir : $(readlink -f "$prefix")/share/zk/data/" zk.log || {
  echo "the installed game did not find its data folder:"; cat zk.log; exit 1; }
[ "$status" -eq 0 ] || { echo "installed zk exited with $status"; cat zk.log; exit 1; }
echo "installed game ran and exited with 0"
