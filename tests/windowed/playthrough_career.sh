#!/usr/bin/env bash
# A new player's first session in the real game under a virtual X server, driven with xdotool:
# title, new game, body selection, the parts shop (buys the strongest engine the starting gold
# pays for), customizing (equips it), the paint shop (less red, paid for), the class select and the
# class C list, and the first race: the countdown cut short with the developer key, then driven to
# the finish with the race keys by line_pilot, which steers by the telemetry the game writes when
# ZK_TELEMETRY names a file, its replay kept with S on the result screen, and the result screen
# left with Enter; the race's replays, played back by zk-race without a window, must end where
# the game's race did. Then the settings (save), back
# to the title and Esc. The car must finish on the podium, and the save must hold the gold left
# before the race plus the prize for the place the car finished in. Then the game
# is started again: "continue" brings the saved progress back, and a second save holds the same
# progress. Screenshots of each stop are kept in the work folder and checked: none is a flat
# picture, and each differs from the one before it.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
work=$build/test-tmp/playthrough-career
source "$lib"
prepare_program "$build" "$work"
mkdir -p "$work/shots"
fields=$build/tests/save_fields
pilot=$build/tests/line_pilot

cat > "$work/drive.sh" <<'DRIVE'
set -u
part=$3
pilot=$4
source "$5"
drive_begin "playthrough" "$1" "$2" "$part"
# The software renderer draws the race faster with more threads (the race runs on frames, not on
# the clock, so any speed gives the same race).
threads=$(nproc)
[ "$threads" -gt 8 ] && threads=8
# A shot that cannot be taken is said, not failed: the pictures are judged after the drive.
shot() { import -window "$wid" "$shots/$part-$1.png" 2>/dev/null || echo "no screenshot $1"; }
ZK_TELEMETRY=$telemetry LP_NUM_THREADS=$threads start_game "$part"
wait_scene 0 45;                             shot 01-title

if [ "$part" = first ]; then
  step Return '$7 == 1' "the title menu"
  enter Return 10001 45;                     shot 02-body-selection   # "new game"
  go Down sub 1                              # the second body
  step Return '$6 != 0' "the question for the second body"
  enter Return 1 45;                         shot 03-main-menu        # "this one?", yes
  go Right cursor 3
  enter Return 601 45;                       shot 04-parts-shop
  go Right cursor 2; pause_frames 30;        shot 05-shop-engines
  go Down sub 1                              # the second engine on offer (400 G), the strongest the gold pays for
  step Return '$6 == 1' "the question to buy"
  step Return '$6 == 0' "the purchase"; pause_frames 30; shot 06-engine-bought
  enter BackSpace 1
  go Left cursor 2
  enter Return 501 45;                       shot 07-customize
  go Right cursor 2                          # engines
  go Down sub 1                              # the second owned one
  # Equipping shows in no field of the scene log; it is idempotent, so a second Enter guards
  # against a lost first one.
  press Return; pause_frames 30; press Return; pause_frames 30; shot 08-engine-equipped
  enter BackSpace 1
  go Right cursor 4
  enter Return 701 45;                       shot 09-paint-shop
  go Down sub 1                              # red
  hold Left 120
  go Down sub 4                              # "paint"
  step Return '$6 == 1' "the question to paint"
  step Return '$6 == 0' "the payment"; pause_frames 30; shot 10-painted
  enter BackSpace 1
  go Left cursor 1
  enter Return 2 45;                         shot 11-class-select     # the race tab
  [ "$(at cursor)" = 1 ] || fail "the class select does not stand on class C (cursor $(at cursor))"
  enter Return 3 45;                         shot 12-class-c-list
  [ "$(at cursor)" = 1 ] || fail "the class C list does not stand on the first race (cursor $(at cursor))"
  step Return '$2 != 3' "the race set-up"    # the first race: loading picture and set-up
  wait_scene 101; pause_frames 10            # the race counts its own frames, not the scene's
  hold 0 10                                  # the countdown cut short
  # The pilot drives until the car has finished; a race of two laps takes a few minutes of
  # frames from the software renderer. It gives up only when the game wrote no frame for the guard.
  "$pilot" "$wid" "$telemetry" "$frame_guard" > pilot.log 2>&1 || { cat pilot.log; fail "the race was not driven to the result"; }
  tail -n 3 pilot.log
  # The race keys up for the X server too, whatever the pilot left down: a key still down would
  # eat the next press of it in the menus.
  xdotool keyup Left Right c x Up Down
  alive "on the result screen"
  # The result screen takes Enter 301 frames after the finish and shows the prize from frame 331:
  # wait for those frames in the telemetry, however slowly the software renderer draws them.
  finished=$(awk '$1 == "F" && $8 == 1 {print $2; exit}' "$telemetry")
  [ -n "$finished" ] || fail "the telemetry has no finished frame"
  for _ in $(seq 1 400); do
    waited=$(awk -v s="$finished" '$1 == "F" {l = $2} END {print l - s}' "$telemetry")
    [ "$waited" -ge 360 ] && break
    pause_frames 5
  done
  [ "$waited" -ge 360 ] || fail "the race went on for only $waited frames after the finish"
  press s; pause_frames 10                   # keeps the race's replay under a name with the date
  shot 13-race-result                        # the place and the prize settled
  step Return '$2 != 101' "leaving the race"   # leave to the menu
  wait_scene 1 45;                                  shot 14-main-menu-after-race
fi

if [ "$part" = second ]; then
  step Return '$7 == 1' "the title menu"
  go Down sub 1
  enter Return 1 45;                         shot 02-main-menu        # "continue"
fi

go Right cursor 5
enter Return 1001 45;                        shot settings            # the settings tab
step Return '$5 == 0 && $6 == 1' "the question to save"
step Return '$6 == 0 && $7 != 0' "the save"                          # "save", "really?"
save=$(save_file "$PWD")
[ -f "$save" ] || fail "no save file $save"
cp "$save" "save-$part.zkf"
enter BackSpace 1
step BackSpace '$6 == 1' "the question back to the title"
enter Return 0 45;                           shot title-again         # yes
quit_from_title
DRIVE

run() {
  local status=0
  (cd "$work" && "$virtual_x" -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work/prog/zk" \
    "$work/shots" "$1" "$pilot" "$lib") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "playthrough ($1): exit status $status"
    cat "$work/zk-$1.log" 2>/dev/null || true
    tail -n 40 "$work/pilot.log" 2>/dev/null || true
    exit 1
  fi
}
run first
"$fields" "$work/save-first.zkf" > "$work/fields-first.txt"
cat "$work/fields-first.txt"
value() { awk -v k="$1" '$1 == k {print $2}' "$work/fields-$2.txt"; }
fail() { echo "playthrough: $*"; exit 1; }
[ "$(value bytes first)" = 3716 ] || fail "the save is not 3716 bytes"
# A new game starts with 500 G and engine 1 owned and equipped; the shop's second engine on offer
# is engine 2 (400 G), the paint costs 50 G: 50 G are left before the race. Class C race 1 pays
# 350, 250 and 150 G for the first three places.
place=$(value classCPlace1 first)
[ "$place" -ge 1 ] && [ "$place" -le 12 ] || fail "no place booked for class C race 1 ($place)"
case $place in 1) prize=350 ;; 2) prize=250 ;; 3) prize=150 ;; *) prize=0 ;; esac
echo "class C race 1: place $place, prize $prize G"
# The pilot wins this race with this car (line_pilot_bench: first with its keys up to 9 frames
# late, and in the rain), so a place off the podium means the race keys or the field changed,
# and the prize booking would go unchecked.
[ "$place" -le 3 ] || fail "the pilot finished class C race 1 in place $place, off the podium: no prize to check"
# The place the race booked is the one the car finished in (the telemetry's last frame).
driven=$(awk '$1 == "F" {p = $9} END {print p}' "$work/telemetry-first.txt")
[ "$driven" = "$place" ] || fail "the save books place $place, the car finished in place $driven"
[ "$(value gold first)" = $((50 + prize)) ] ||
  fail "gold $(value gold first), expected 500 - 400 (engine) - 50 (paint) + $prize (place $place)"
[ "$(value ownedEngine2 first)" = 1 ] || fail "the engine bought is not owned"
[ "$(value equippedEngine first)" = 2 ] || fail "the engine bought is not equipped"
read -r _ type red green blue < <(grep '^paint ' "$work/fields-first.txt")
[ "$red" -lt 255 ] || fail "the paint shop did not take red away (paint $type $red $green $blue)"
[ "$(value currentCar first)" != 0 ] || fail "the body chosen is not the car"
# The race the pilot drove left its replay in the player's data folder, and S on the result screen
# kept it in replays/: simulated again without a window from the recorded keys, each ends at the
# digest the game recorded, with the player's car (car 11) in the place the save booked.
replays=$work/home/.local/share/zk
kept=$(ls "$replays"/replays/*_c01.zkr 2>/dev/null | head -n 1)
[ -n "$kept" ] || fail "S on the result screen kept no replay in $replays/replays"
for replay in "$replays/last.zkr" "$kept"; do
  "$build/zk-race" --replay "$replay" --data "$build/data" > "$work/replay.txt" 2>&1 || true
  grep -q "final digest equals" "$work/replay.txt" || { cat "$work/replay.txt"; fail "$replay does not play back to its recorded end"; }
  replayed=$(sed -n 's/^  car 11 .* place *\([0-9]*\) race.*/\1/p' "$work/replay.txt")
  [ "$replayed" = "$place" ] || fail "$replay ends with the player's car in place $replayed, the save booked $place"
  echo "$(basename "$replay"): played back to the recorded digest, place $replayed"
done

run second
"$fields" "$work/save-second.zkf" > "$work/fields-second.txt"
cmp -s "$work/save-first.zkf" "$work/save-second.zkf" || {
  diff "$work/fields-first.txt" "$work/fields-second.txt" || true
  fail "the progress saved after a restart differs from the progress saved before it"
}

# Every stop drew a picture, and each differs from the stop before it in the same session. The
# second session opens on the title the first one ended on, so that pair may be alike.
prev=""
for f in "$work"/shots/*.png; do
  sd=$(convert "$f" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  if awk "BEGIN {exit !($sd < 0.01)}"; then fail "$(basename "$f") is a flat picture"; fi
  case $(basename "$f") in second-01-*) prev="" ;; esac
  if [ -n "$prev" ]; then
    diff=$( (compare -metric RMSE "$prev" "$f" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')
    echo "$(basename "$f"): grey deviation $sd, differs from the previous by ${diff:-?}"
    if awk "BEGIN {exit !(${diff:-0} < 0.005)}"; then fail "$(basename "$f") shows the same as $(basename "$prev")"; fi
  fi
  prev=$f
done
echo "playthrough done: engine bought and equipped, paint paid, race driven to place $place and its prize booked, progress kept over a restart"
