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

"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/smoke_window" "$work"

# Inside the X server: start the game, find its window, check it, then Esc on the title.
cat > "$work/drive.sh" <<'DRIVE'
set -u
source "$3"
drive_begin "smoke" "$1" "$2"
start_game
size=$(xwininfo -id "$wid" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
echo "window $wid: $size, caption '$(xdotool getwindowname "$wid")'"
[ "$size" = "800x600" ] || fail "client area is $size, not 800x600"
quit_from_title
DRIVE
run_drive "$work" "$work/prog/zk" "$work" "$lib"
echo "zk exited with 0"
