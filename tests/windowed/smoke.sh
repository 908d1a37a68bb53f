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

# Inside the X server: start the game, find its window, check it, then Esc on the title. Esc counts
# only after the title's first 20 frames, so it is pressed again until the game has gone.
cat > "$work/drive.sh" <<'DRIVE'
set -u
zk=$1
source "$2"
"$zk" & pid=$!
wid=$(find_game_window)
if [ -z "$wid" ]; then echo "no window with the caption 'ZK ver.1.04'"; kill $pid; exit 1; fi
size=$(xwininfo -id "$wid" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
echo "window $wid: $size, caption '$(xdotool getwindowname "$wid")'"
if [ "$size" != "800x600" ]; then echo "client area is $size, not 800x600"; kill $pid; exit 1; fi
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 1
if ! kill -0 $pid 2>/dev/null; then echo "the game ended before Esc was pressed"; wait $pid; exit 1; fi
escape_until_gone $pid "$wid"
DRIVE
status=0
(cd "$work" && timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work/prog/zk" "$lib") || status=$?
if [ "$status" -ne 0 ]; then
  echo "zk exited with $status"
  exit 1
fi
echo "zk exited with 0"
