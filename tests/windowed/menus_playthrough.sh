#!/usr/bin/env bash
# The front menus played as a new player would, in the real game under a virtual X server:
# the title, Enter, the title menu, the settings, a save (the file appears in the working
# directory, 3716 bytes), back to the title, "continue" into the main menu, the question back to
# the title, a free run from the title (preset car, course, driven, retired from the pause
# menu, back to the title), and Esc, which ends the game with exit code 0. Screenshots of each stop
# are kept in the work folder.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/menus-playthrough
prepare_program "$build" "$work"
mkdir -p "$work/shots"

cat > "$work/drive.sh" <<'DRIVE'
set -u
zk=$1
shots=$2
source "$3"
scenes=$PWD/scenes.log
ZK_SCENE_LOG=$scenes ZK_TELEMETRY=$PWD/telemetry.txt "$zk" > zk.log 2>&1 & pid=$!
fail() { echo "playthrough: $*"; kill $pid 2>/dev/null; exit 1; }
wid=$(find_game_window)
[ -n "$wid" ] || fail "no game window"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
alive() { kill -0 $pid 2>/dev/null || fail "the game ended $1"; }
shot() { import -window "$wid" "$shots/$1.png" 2>/dev/null || echo "no screenshot $1"; }

wait_frames 1  # the window opens before the shared pictures and sounds are loaded
scene 2;   alive "on the title";           shot 1-title
key Return; scene 0.3;                      shot 2-title-menu
key Down; key Down; key Down; key Return   # settings, opened from the title
scene 2;   alive "entering the settings";  shot 3-settings
key Return; scene 0.3                      # "セーブ", then "本当に？"
key Return
for _ in $(seq 1 40); do [ -f savedata.zkf ] && break; sleep 0.25; done
sleep 0.2;                                  shot 4-saved
[ -f savedata.zkf ] || fail "no savedata.zkf in the working directory"
size=$(stat -c %s savedata.zkf)
[ "$size" -eq 3716 ] || fail "savedata.zkf is $size bytes, not 3716"
key BackSpace; scene 1; alive "leaving the settings"
key Return                                 # the title waits for Enter again
key Down; key Return                       # "continue": the saved game in the main menu
scene 2;   alive "entering the main menu";  shot 5-main-menu
key Right; key Right; key Right; key Right; scene 1; shot 6-main-menu-settings-tab
key BackSpace; scene 2;                     shot 7-main-menu-question
key Return; scene 1; alive "back on the title"; shot 8-title-again
# The free run from the title: a preset car, the first course, a few seconds at full throttle,
# then the pause menu retires the car and the game goes back to the preset cars and the title.
key Return; key Down; key Down; key Return  # the title menu, "free run"
wait_scene 20001 110;                       shot 9-free-run-cars   # Enter counts after 101 frames
key Return; key Return                      # the first preset car, "this one?", yes
wait_scene 20002 30;                        shot 10-free-run-courses
key Return                                  # the first course
wait_scene 101                              # set up; then the countdown, to the start
for _ in $(seq 1 1200); do
  tail -n 1 telemetry.txt 2>/dev/null | awk '$1 == "F" && $11 == 1 {ok = 1} END {exit !ok}' && break
  alive "in the countdown"; sleep 0.1
done
hold c 3 150;                               shot 11-free-run-race
key Escape; key Return                      # the pause menu, retire
wait_scene 20001 110;                       shot 12-free-run-cars-again
key BackSpace; key Return                   # the question back to the title, yes
wait_scene 0 30; alive "back on the title"; shot 13-title-after-free-run
escape_until_gone $pid "$wid"
DRIVE
status=0
(cd "$work" && timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work/prog/zk" "$work/shots" "$lib") || status=$?
if [ "$status" -ne 0 ]; then
  echo "zk exited with $status"
  cat "$work/zk.log" 2>/dev/null || true
  exit 1
fi
# Every stop drew a picture, not an empty screen.
for f in "$work"/shots/*.png; do
  [ -e "$f" ] || continue
  sd=$(convert "$f" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  echo "$(basename "$f"): grey standard deviation $sd"
  if awk "BEGIN {exit !($sd < 0.01)}"; then
    echo "$(basename "$f") is a flat picture"
    exit 1
  fi
done
# The free-run car answered the accelerator: it got going before it was retired.
top=$(awk '$1 == "F" && $6 > top {top = $6} END {print top + 0}' "$work/telemetry.txt" 2>/dev/null || echo 0)
awk "BEGIN {exit !($top > 5)}" || { echo "the free-run car never got going (top speed $top)"; exit 1; }
echo "playthrough done, exit code 0, save file 3716 bytes, free run driven at up to $top units a second"
