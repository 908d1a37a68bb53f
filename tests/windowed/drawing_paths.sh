#!/usr/bin/env bash
# Both drawing paths under a virtual X server: the full one, asked for in graphics.ini in the
# program's own home, on class C race 1, and the light one on the night highway; the pictures must
# be scenes and the GL must build every program either path uses (its messages name a shader, a
# program or the shadow map). The pictures stay in the work folder for a look.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-drawing-paths
rm -rf "$work" && mkdir -p "$work"
source "$2/tests/windowed/lib.sh"
game_home "$work"
mkdir -p "$XDG_CONFIG_HOME/zk"
echo full > "$XDG_CONFIG_HOME/zk/graphics.ini"
cd "$work"
status=0
"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/drawing_paths" "$build" "$work" 2> "$work/stderr.txt" || status=$?
cat "$work/stderr.txt" >&2
if grep -E '^GL (shader|program)|^GL: ' "$work/stderr.txt" >&2; then
  echo "FAIL: the GL refused a program of the drawing"
  status=1
fi
exit $status
