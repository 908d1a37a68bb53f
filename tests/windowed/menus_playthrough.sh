#!/usr/bin/env bash
# The front menus played as a new player would, in the real game under a virtual X server:
# the title, Enter, the title menu, the settings, a save (the file appears in the player's data
# folder, 3716 bytes, and none in the working directory), back to the title, "continue" into the main menu, the question back to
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
source "$3"
drive_begin "playthrough" "$1" "$2"

ZK_TELEMETRY=$telemetry start_game
wait_scene 0 45;                              shot 1-title
step Return '$7 == 1' "the title menu";       shot 2-title-menu
go Down sub 3                                 # settings, opened from the title
enter Return 1002;                            shot 3-settings
step Return '$5 == 0 && $6 == 1' "the question to save"   # "セーブ", then "本当に？"
step Return '$6 == 0 && $7 != 0' "the save"
save=$(save_file "$PWD")
pause_frames 10;                              shot 4-saved
[ -f "$save" ] || fail "no save file $save"
size=$(stat -c %s "$save")
[ "$size" -eq 3716 ] || fail "the save file is $size bytes, not 3716"
[ ! -e savedata.zkf ] || fail "a save file in the working directory"
enter BackSpace 0                             # leaving the settings
step Return '$7 == 1' "the title menu again"  # the title waits for Enter again
go Down sub 1
enter Return 1;                               shot 5-main-menu   # "continue": the saved game
go Right cursor 5; pause_frames 30;           shot 6-main-menu-settings-tab
step BackSpace '$6 == 1' "the question back to the title"; pause_frames 30; shot 7-main-menu-question
enter Return 0;                               shot 8-title-again
# The free run from the title: a preset car, the first course, a few seconds at full throttle,
# then the pause menu retires the car and the game goes back to the preset cars and the title.
step Return '$7 == 1' "the title menu"
go Down sub 2                                 # "free run"
enter Return 20001 110;                       shot 9-free-run-cars   # Enter counts after 101 frames
step Return '$6 != 0' "the question for the first preset car"
enter Return 20002;                           shot 10-free-run-courses
step Return '$2 != 20002' "the race set-up"   # the first course
wait_scene 101                                # set up; then the countdown, to the start
race_frame '$11 == 1' > /dev/null
hold c 150;                                   shot 11-free-run-race
# The pause menu (Esc) and retire (Enter); the pause state is not in the scene log, so when the
# cars' scene did not come, both are pressed again (a lost Esc leaves Enter unanswered, a lost
# Enter leaves the menu open for the next Esc to close and open again).
for try in 1 2 3 4 5; do
  press Escape; pause_frames 10; press Return
  n=$(frames)
  wait_until "\$2 == 20001 || \$1 >= $((n + 60))" "the preset cars after retiring"
  [ "$(at scene)" = 20001 ] && break
  [ "$try" -lt 5 ] || fail "the pause menu did not retire the car"
  echo "note: the pause menu did not retire the car, Esc and Enter again"
done
ready 110;                                    shot 12-free-run-cars-again
step BackSpace '$6 != 0' "the question back to the title"
enter Return 0 30; alive "back on the title"; shot 13-title-after-free-run
quit_from_title
DRIVE
run_drive "$work" "$work/prog/zk" "$work/shots" "$lib"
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
