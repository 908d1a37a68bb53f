#!/usr/bin/env bash
# Windowed smoke test under a virtual X server: the GL back end draws a checked frame, and the
# real game starts, finds its program folder and exits with code 0 when its scene has no scene.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-smoke
rm -rf "$work" && mkdir -p "$work/prog"
cp "$build/zk" "$work/prog/zk"
printf '0\n700\n250\n250\n250\n250\nPLAYER\n0\n0\n' > "$work/prog/config.ini"
[ -d "$build/data" ] && ln -s "$build/data" "$work/prog/data"

xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/smoke_window" "$work"

# The game itself, from another working directory; a hang fails through the timeout.
status=0
(cd "$work" && timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$work/prog/zk") || status=$?
if [ "$status" -ne 0 ]; then
  echo "zk exited with $status"
  exit 1
fi
echo "zk exited with 0"
