#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts the game, its data and its configuration where the
# program-folder rule finds them, with a desktop entry and icon; the installed game, started
# through bin/zk from another folder, opens its window and ends on Esc with exit code 0.
set -euo pipefail
build=$1
prefix=$build/test-tmp/install-prefix
rm -rf "$prefix" && mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

for f in bin/zk share/zk/zk share/zk/config.ini share/zk/data/image/back.png \
         share/applications/zk.desktop share/icons/hicolor/128x128/apps/zk.png; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done

run=$build/test-tmp/install-run
rm -rf "$run" && mkdir -p "$run"
cd "$run"
status=0
timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1/bin/zk" 2> zk.err & pid=$!
  xdotool search --sync --name "ZK ver.1.04" > /dev/null
  # The title ignores keys for its first frames and the start may be slow on a busy machine:
  # press Esc once a second until the game has gone.
  for _ in $(seq 60); do
    kill -0 $pid 2> /dev/null || break
    xdotool search --name "ZK ver.1.04" windowfocus key Escape 2> /dev/null || true
    sleep 1
  done
  wait $pid' _ "$prefix" || status=$?
grep -q "SetMediaDir : $prefix/share/zk/data/" zk.err || grep -q "SetMediaDir : $(readlink -f "$prefix")/share/zk/data/" zk.err || {
  echo "the installed game did not find its data folder:"; cat zk.err; exit 1; }
[ "$status" -eq 0 ] || { echo "installed zk exited with $status"; cat zk.err; exit 1; }
echo "installed game ran and exited with 0"
