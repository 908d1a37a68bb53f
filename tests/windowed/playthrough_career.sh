#!/usr/bin/env bash
# A new player's first session in the real game under a virtual X server, driven with xdotool:
# title, new game, body selection, the parts shop (buys the strongest engine the starting gold
# pays for), customizing (equips it), the paint shop (less red, paid for), the class select and the
# class C list, and the first race: the countdown cut short with the developer key, then driven to
# the finish with the race keys by line_pilot, which steers by the telemetry the game writes when
# ZK_TELEMETRY names a file, and the result screen left with Enter. Then the settings (save), back
# to the title and Esc. The car must finish on the podium, and the save must hold the gold left
# before the race plus the prize for the place the car finished in. Then the game
# is started again: "continue" brings the saved progress back, and a second save holds the same
# progress. Screenshots of each stop are kept in the work folder and checked: none is a flat
# picture, and each differs from the one before it.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
work=$build/test-tmp/playthrough-career
rm -rf "$work" && mkdir -p "$work/prog" "$work/shots"
cp "$build/zk" "$work/prog/zk"
printf '0\n700\n250\n250\n250\n250\nPLAYER\n0\n0\n' > "$work/prog/config.ini"
ln -s "$build/data" "$work/prog/data"
fields=$build/tests/save_fields
pilot=$build/tests/line_pilot

cat > "$work/drive.sh" <<'DRIVE'
set -u
zk=$1
shots=$2
part=$3
pilot=$4
source "$5"
# The software renderer draws the race faster with more threads (the race runs on frames, not on
# the clock, so any speed gives the same race).
threads=$(nproc)
[ "$threads" -gt 8 ] && threads=8
scenes=$PWD/scenes-$part.log
ZK_SCENE_LOG=$scenes ZK_TELEMETRY="$PWD/telemetry-$part.txt" LP_NUM_THREADS=$threads "$zk" > "zk-$part.log" 2>&1 & pid=$!
fail() { echo "playthrough ($part): $*"; kill $pid 2>/dev/null; exit 1; }
wid=$(find_game_window)
[ -n "$wid" ] || fail "no game window"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
alive() { kill -0 $pid 2>/dev/null || fail "the game ended $1"; }
shot() { import -window "$wid" "$shots/$part-$1.png" 2>/dev/null || echo "no screenshot $1"; }
wait_frames 1  # the first title frame comes after the shared assets are loaded
scene 1; alive "on the title"; shot 01-title

if [ "$part" = first ]; then
  key Return; key Return                     # the title menu, "new game"
  scene 1.5; alive "in the body selection";    shot 02-body-selection
  key Down; key Return; key Return           # the second body, "this one?", yes
  scene 1.5; alive "in the main menu";         shot 03-main-menu
  key Right; key Right; key Return           # the parts shop tab
  scene 1.5; alive "in the parts shop";        shot 04-parts-shop
  key Right; scene 0.5;                      shot 05-shop-engines
  key Down; key Return; key Return           # the second engine on offer (400 G), the strongest the gold pays for
  scene 0.5;                                 shot 06-engine-bought
  key BackSpace; scene 1.5
  key Left; key Return                       # the customize tab
  scene 1.5; alive "in customizing";           shot 07-customize
  key Right; scene 0.3; key Down; key Return # engines, equip the second owned one
  scene 0.5;                                 shot 08-engine-equipped
  hold BackSpace 0.5 10
  scene 1.5
  key Right; key Right; key Return           # the paint shop tab
  scene 1.5; alive "in the paint shop";        shot 09-paint-shop
  key Down                                   # red
  hold Left 2 30
  key Down; key Down; key Down               # "paint"
  key Return; key Return
  scene 0.5;                                 shot 10-painted
  key BackSpace; scene 1.5
  key Left; key Left; key Left; key Return   # the race tab
  scene 1.5; alive "in the class select";      shot 11-class-select
  key Return                                 # class C
  scene 1.5; alive "in the class C list";      shot 12-class-c-list
  key Return                                 # the first race
  scene 4; alive "setting up the race"       # loading picture and set-up
  hold 0 0.5 10
  # The pilot drives until the car has finished; a race of two laps takes a few minutes of
  # frames from the software renderer.
  "$pilot" "$wid" "$PWD/telemetry-$part.txt" 1500 > pilot.log 2>&1 || { cat pilot.log; fail "the race was not driven to the result"; }
  tail -n 3 pilot.log
  alive "on the result screen"
  # The result screen takes Enter 301 frames after the finish and shows the prize from frame 331:
  # wait for those frames in the telemetry, however slowly the software renderer draws them.
  waited=-1
  for _ in $(seq 1 240); do
    alive "after the finish"
    waited=$(awk '$1 == "F" && $8 == 1 {if (s == "") s = $2; l = $2} END {print (s == "" ? -1 : l - s)}' \
      "$PWD/telemetry-$part.txt")
    [ "$waited" -ge 360 ] && break
    sleep 0.5
  done
  [ "$waited" -ge 360 ] || fail "the race went on for only $waited frames after the finish"
  sleep 0.5;                                 shot 13-race-result   # the place and the prize settled
  key Return                                 # leave to the menu
  scene 3; alive "leaving the race";         shot 14-main-menu-after-race
fi

if [ "$part" = second ]; then
  key Return; key Down; key Return           # the title menu, "continue"
  scene 1.5; alive "continuing";               shot 02-main-menu
fi

key Left; key Left; key Left; key Left
for _ in 1 2 3 4; do key Right; done; key Return   # the settings tab
scene 1.5; alive "in the settings";            shot settings
rm -f savedata.zkf.done
key Return; scene 0.3; key Return            # "save", "really?"
for _ in $(seq 1 40); do [ -f savedata.zkf ] && break; sleep 0.25; done
[ -f savedata.zkf ] || fail "no savedata.zkf"
cp savedata.zkf "save-$part.zkf"
key BackSpace; scene 1.5
key BackSpace; scene 1; key Return           # the question back to the title, yes
scene 1.5; alive "back on the title";        shot title-again
for _ in $(seq 1 40); do
  kill -0 $pid 2>/dev/null || break
  xdotool key --window "$wid" Escape
  sleep 0.5
done
wait $pid
DRIVE

run() {
  local status=0
  (cd "$work" && timeout "$2" xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work/prog/zk" \
    "$work/shots" "$1" "$pilot" "$lib") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "playthrough ($1): exit status $status"
    cat "$work/zk-$1.log" 2>/dev/null || true
    tail -n 40 "$work/pilot.log" 2>/dev/null || true
    exit 1
  fi
}
run first 1800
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

run second 240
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
