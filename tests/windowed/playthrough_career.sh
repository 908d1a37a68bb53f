#!/usr/bin/env bash
# A new player's first session in the real game under a virtual X server, driven with xdotool:
# title, new game, body selection, the parts shop (buys the first engine on offer), customizing
# (equips it), the paint shop (less red, paid for), the class select and the class C list, the
# first race (the countdown cut short with the developer key, the accelerator held, then retired
# from the pause menu), the settings (save), back to the title and Esc. Then the game is started
# again: "continue" brings the saved progress back, and a second save holds the same progress.
# Screenshots of each stop are kept in the work folder and checked: none is a flat picture, and
# each differs from the one before it.
set -euo pipefail
build=$1
work=$build/test-tmp/playthrough-career
rm -rf "$work" && mkdir -p "$work/prog" "$work/shots"
cp "$build/zk" "$work/prog/zk"
printf '0\n700\n250\n250\n250\n250\nPLAYER\n0\n0\n' > "$work/prog/config.ini"
ln -s "$build/data" "$work/prog/data"
fields=$build/tests/save_fields

cat > "$work/drive.sh" <<'DRIVE'
set -u
zk=$1
shots=$2
part=$3
"$zk" > "zk-$part.log" 2>&1 & pid=$!
fail() { echo "playthrough ($part): $*"; kill $pid 2>/dev/null; exit 1; }
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^ZK ver\.1\.04$' | head -n 1)
[ -n "$wid" ] || fail "no game window"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
alive() { kill -0 $pid 2>/dev/null || fail "the game ended $1"; }
# Scenes take keys after their first 20 or 30 frames: every change of scene is given time, as
# the software renderer may draw well below 60 frames a second.
key() { xdotool key --window "$wid" "$1"; sleep 0.25; }
scene() { sleep "${1:-1.2}"; }
shot() { import -window "$wid" "$shots/$part-$1.png" 2>/dev/null || echo "no screenshot $1"; }
spread() { convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0; }

for _ in $(seq 1 120); do  # the first title frame comes after the shared assets are loaded
  alive "while loading"
  import -window "$wid" "$shots/probe.png" 2>/dev/null || true
  [ -f "$shots/probe.png" ] && awk "BEGIN {exit !($(spread "$shots/probe.png") > 0.05)}" && break
  sleep 0.5
done
rm -f "$shots/probe.png"
scene 1; alive "on the title"; shot 01-title

if [ "$part" = first ]; then
  key Return; key Return                     # the title menu, "new game"
  scene 1.5; alive "in the body selection";    shot 02-body-selection
  key Down; key Return; key Return           # the second body, "this one?", yes
  scene 1.5; alive "in the main menu";         shot 03-main-menu
  key Right; key Right; key Return           # the parts shop tab
  scene 1.5; alive "in the parts shop";        shot 04-parts-shop
  key Right; sleep 0.5;                      shot 05-shop-engines
  key Return; key Return                     # buy the first engine on offer
  sleep 0.5;                                 shot 06-engine-bought
  key BackSpace; scene 1.5
  key Left; key Return                       # the customize tab
  scene 1.5; alive "in customizing";           shot 07-customize
  key Right; sleep 0.3; key Return           # engines, equip the first owned one
  sleep 0.5;                                 shot 08-engine-equipped
  xdotool keydown --window "$wid" BackSpace; sleep 0.5; xdotool keyup --window "$wid" BackSpace
  scene 1.5
  key Right; key Right; key Return           # the paint shop tab
  scene 1.5; alive "in the paint shop";        shot 09-paint-shop
  key Down                                   # red
  xdotool keydown --window "$wid" Left; sleep 2; xdotool keyup --window "$wid" Left
  key Down; key Down; key Down               # "paint"
  key Return; key Return
  sleep 0.5;                                 shot 10-painted
  key BackSpace; scene 1.5
  key Left; key Left; key Left; key Return   # the race tab
  scene 1.5; alive "in the class select";      shot 11-class-select
  key Return                                 # class C
  scene 1.5; alive "in the class C list";      shot 12-class-c-list
  key Return                                 # the first race
  scene 4; alive "setting up the race"       # loading picture and set-up
  xdotool keydown --window "$wid" 0; sleep 0.5; xdotool keyup --window "$wid" 0
  # The countdown's last 3.2 s are 192 frames: at the software renderer's 20 to 30 frames a second
  # the accelerator is held for a while before the car moves.
  xdotool keydown --window "$wid" c; sleep 2; shot 13-race-start; sleep 10; shot 14-race-driving
  xdotool keyup --window "$wid" c
  alive "in the race"
  key Escape; sleep 0.5;                     shot 15-pause-menu
  key Return                                 # retire
  scene 3; alive "leaving the race";         shot 16-main-menu-after-race
fi

if [ "$part" = second ]; then
  key Return; key Down; key Return           # the title menu, "continue"
  scene 1.5; alive "continuing";               shot 02-main-menu
fi

key Left; key Left; key Left; key Left
for _ in 1 2 3 4; do key Right; done; key Return   # the settings tab
scene 1.5; alive "in the settings";            shot settings
rm -f savedata.zkf.done
key Return; sleep 0.3; key Return            # "save", "really?"
for _ in $(seq 1 20); do [ -f savedata.zkf ] && break; sleep 0.25; done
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
  (cd "$work" && timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work/prog/zk" \
    "$work/shots" "$1") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "playthrough ($1): exit status $status"
    cat "$work/zk-$1.log" 2>/dev/null || true
    exit 1
  fi
}
run first
"$fields" "$work/save-first.zkf" > "$work/fields-first.txt"
cat "$work/fields-first.txt"
value() { awk -v k="$1" '$1 == k {print $2}' "$work/fields-$2.txt"; }
fail() { echo "playthrough: $*"; exit 1; }
[ "$(value bytes first)" = 3716 ] || fail "the save is not 3716 bytes"
# A new game starts with 500 G and engine 1 owned and equipped; the shop's first engine on offer
# is engine 0 (50 G), the paint costs 50 G.
[ "$(value gold first)" = 400 ] || fail "gold $(value gold first), expected 500 - 50 (engine) - 50 (paint)"
[ "$(value ownedEngine0 first)" = 1 ] || fail "the engine bought is not owned"
[ "$(value equippedEngine first)" = 0 ] || fail "the engine bought is not equipped"
read -r _ type red green blue < <(grep '^paint ' "$work/fields-first.txt")
[ "$red" -lt 255 ] || fail "the paint shop did not take red away (paint $type $red $green $blue)"
[ "$(value currentCar first)" != 0 ] || fail "the body chosen is not the car"

run second
"$fields" "$work/save-second.zkf" > "$work/fields-second.txt"
cmp -s "$work/save-first.zkf" "$work/save-second.zkf" || {
  diff "$work/fields-first.txt" "$work/fields-second.txt" || true
  fail "the progress saved after a restart differs from the progress saved before it"
}

# Every stop drew a picture, and each differs from the stop before it.
prev=""
for f in "$work"/shots/*.png; do
  sd=$(convert "$f" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  if awk "BEGIN {exit !($sd < 0.01)}"; then fail "$(basename "$f") is a flat picture"; fi
  if [ -n "$prev" ]; then
    diff=$( (compare -metric RMSE "$prev" "$f" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')
    echo "$(basename "$f"): grey deviation $sd, differs from the previous by ${diff:-?}"
    if awk "BEGIN {exit !(${diff:-0} < 0.005)}"; then fail "$(basename "$f") shows the same as $(basename "$prev")"; fi
  fi
  prev=$f
done
echo "playthrough done: engine bought and equipped, paint paid, race retired, progress kept over a restart"
