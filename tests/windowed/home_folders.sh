#!/usr/bin/env bash
# The player's files follow the player, not the working directory: the real game under a virtual
# X server, started three times with one HOME from two working folders. First from folder a: a new
# game, back to the title, Esc asks before quitting (the new game was never saved), Backspace
# stays on the title, Esc and Enter quit with status 0 and save nothing. Then from a again: a new
# game with the second body, saved in the settings, and Esc on the title quits at once. Last from
# folder b: "continue" opens the main menu with that save, which lies in the data folder under
# HOME and in neither working folder.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/windowed-home-folders
prepare_program "$build" "$work"
mkdir -p "$work/a" "$work/b" "$work/shots"

cat > "$work/drive.sh" <<'DRIVE'
set -u
part=$3
source "$4"
drive_begin "home folders" "$1" "$2" "$part"
# The shots are for a look; one that cannot be taken is said, not failed.
shot() { import -window "$wid" "$shots/$part-$1.png" 2>/dev/null || echo "no screenshot $1"; }
# gone WHAT: the game ends by itself within a few hundred frames' time; passes on its exit status.
gone() {
  for _ in $(seq 1 400); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end $1"
  wait "$pid"
}

start_game "$part"
wait_scene 0 45
case $part in
  ask)
    step Return '$7 == 1' "the title menu"
    enter Return 10001 45                    # "new game"
    step BackSpace '$6 != 0' "the question back to the title"
    enter Return 0 30                        # yes
    enter Escape -1 5;                       shot 1-question
    enter BackSpace 0 5;                     shot 2-title-again
    pause_frames 30; alive "on the title after Backspace on the question"
    enter Escape -1 5
    press Return
    gone "after Enter on the question"
    ;;
  save)
    step Return '$7 == 1' "the title menu"
    enter Return 10001 45                    # "new game"
    go Down sub 1                            # the second body
    step Return '$6 != 0' "the question for the second body"
    enter Return 1 45                        # yes: the main menu
    go Right cursor 5
    enter Return 1001 45                     # the settings tab
    step Return '$5 == 0 && $6 == 1' "the question to save"
    step Return '$6 == 0 && $7 != 0' "the save"
    [ -f "$(save_file)" ] || fail "no save file $(save_file)"
    enter BackSpace 1
    step BackSpace '$6 == 1' "the question back to the title"
    enter Return 0 45
    press Escape                             # saved: no question
    gone "on Esc after the save"
    ;;
  continue)
    step Return '$7 == 1' "the title menu"
    go Down sub 1
    enter Return 1 45;                       shot 1-continued   # "continue" needs a save
    step BackSpace '$6 == 1' "the question back to the title"
    enter Return 0 45
    quit_from_title
    ;;
esac
DRIVE

run() {
  local status=0
  (cd "$work/$2" && "$virtual_x" -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work/prog/zk" \
    "$work/shots" "$1" "$lib") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "home folders ($1 in $2): exit status $status"
    cat "$work/$2/zk-$1.log" 2>/dev/null || true
    exit 1
  fi
}
fail() { echo "home folders: $*"; exit 1; }
asked() { awk '$2 == -1 {q = 1} END {exit !q}' "$1"; }

run ask a
asked "$work/a/scenes-ask.log" || fail "Esc after a new game did not ask"
[ ! -e "$(save_file)" ] || fail "quitting without saving wrote $(save_file)"
grep -q "no save yet: starting a new game" "$work/a/zk-ask.log" || fail "the start did not say there was no save"
run save a
! asked "$work/a/scenes-save.log" || fail "Esc after the save asked"
[ "$(stat -c %s "$(save_file)")" -eq 3716 ] || fail "$(save_file) is not 3716 bytes"
cmp -s "$(settings_file)" "$work/prog/config.ini" || fail "$(settings_file) was not made from the program folder's"
run continue b
grep -q "save file: $(save_file)" "$work/b/zk-continue.log" || fail "the start from b did not name $(save_file)"
for d in a b; do [ ! -e "$work/$d/savedata.zkf" ] || fail "a save file in the working folder $d"; done
echo "one HOME, two working folders: the save made from a continued from b; the quit question asked only while unsaved"
