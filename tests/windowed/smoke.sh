#!/usr/bin/env bash
# Windowed smoke test under a virtual X server: the GL back end draws a checked frame, and the
# real game starts from another working directory, shows its 800 x 600 window with its caption,
# and ends with exit code 0 when Esc is pressed on the title.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/windowed-smoke
prepare_program "$build" "$work"

xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/smoke_window" "$work"

# Inside the X server: start the game, find its window, check it, then Esc on the title.
cat > "$work/drive.sh" <<'DRIVE'
set -u
zk=$1
source "$2"
scenes=$PWD/scenes.log
fail() { echo "$*"; kill $pid 2>/dev/null; exit 1; }
start_game
size=$(xwininfo -id "$wid" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
echo "window $wid: $size, caption '$(xdotool getwindowname "$wid")'"
[ "$size" = "800x600" ] || fail "client area is $size, not 800x600"
quit_from_title
DRIVE
status=0
(cd "$work" && xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work/prog/zk" "$lib") || status=$?
if [ "$status" -ne 0 ]; then
  echo "zk exited with $status"
  exit 1
fi
echo "zk exited with 0"
