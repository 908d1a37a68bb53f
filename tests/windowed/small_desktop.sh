#!/usr/bin/env bash
# The real game on a desktop smaller than its picture (a 640 x 480 virtual X server). In screen
# mode 0 and in mode 3 the window fits the desktop with the picture's shape, and the game draws
# and quits with status 0. Started on a damaged save, the game's message box fits the desktop too,
# and a termination signal while the box waits for the player ends the game at once, with the save
# file as it was. Started on a data folder without one of its shared pictures, the game shows a box
# naming the file and, once the player closes it, ends with status 1.
#
# The virtual server gets a font folder of its own (the IPA Gothic the game draws with, named for
# the X server's core font calls), without which SDL cannot show a message box there at all and
# the game's boxes would not wait.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/windowed-small-desktop
prepare_program "$build" "$work"
font=""
for f in /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/truetype/ipafont/ipag.ttf; do
  [ -f "$f" ] && { font=$f; break; }
done
[ -n "$font" ] || { echo "small desktop: no IPA Gothic font (scripts/setup installs fonts-ipafont-gothic)"; exit 1; }
mkdir -p "$work/xfonts"
ln -s "$font" "$work/xfonts/ipag.ttf"
printf '2\nipag.ttf -misc-ipagothic-medium-r-normal--0-0-0-0-p-0-iso8859-1\nipag.ttf -misc-ipagothic-medium-r-normal--0-0-0-0-p-0-iso10646-1\n' \
  > "$work/xfonts/fonts.dir"

cat > "$work/drive.sh" <<'DRIVE'
set -u
zk=$1
part=$2
source "$3"
scenes=$PWD/scenes-$part.log
fail() { echo "small desktop ($part): $*"; kill $pid 2>/dev/null; exit 1; }
# size_of WINDOW: "x y width height" of a window on the screen.
size_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'; }
# fits WHAT X Y W H: the rectangle lies inside the 640 x 480 screen.
fits() {
  [ "$2" -ge 0 ] && [ "$3" -ge 0 ] && [ $(($2 + $4)) -le 640 ] && [ $(($3 + $5)) -le 480 ] ||
    fail "$1 at $2,$3 of $4 x $5 does not fit the 640 x 480 desktop"
}

# message_box: box, the id of the game's message box once it is shown, checked to fit the
# desktop: the one shown window without a name besides the screen's own. The boxes at the start
# come before the first frame, so the wait is by the game being alive, for the guard's time.
message_box() {
  local root x y w h
  box=""
  root=$(($(xwininfo -root | awk '/Window id:/ {print $4}')))
  for _ in $(seq 1 $((frame_guard * 10))); do
    box=$(xdotool search --onlyvisible --name '^$' 2>/dev/null | grep -vx "$root" | head -n 1 || true)
    [ -n "$box" ] && break
    alive "before its message box came up"
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box came up"
  read -r x y w h <<<"$(size_of "$box")"
  echo "$part: box $w x $h at $x,$y"
  fits "the message box" "$x" "$y" "$w" "$h"
}
# gone_by_itself WHEN: status, the game's exit status once it ended (it must within the guard's
# tenth).
gone_by_itself() {
  status=0
  for _ in $(seq 1 $((frame_guard * 2))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end $1"
  wait "$pid" || status=$?
}

case $part in
  mode0|mode3)
    start_game "$part"
    read -r x y w h <<<"$(size_of "$wid")"
    echo "$part: window $w x $h at $x,$y"
    fits "the window" "$x" "$y" "$w" "$h"
    [ $((w * 3)) -eq $((h * 4)) ] || fail "the window of $w x $h has not the picture's shape"
    [ "$w" -ge 320 ] || fail "the window of $w x $h is far smaller than the desktop"
    wait_frames 60
    quit_from_title
    ;;
  box)
    ZK_SCENE_LOG=$scenes "$zk" > "zk-$part.log" 2>&1 &
    pid=$!
    message_box
    alive "with its message box up"
    [ ! -s "$scenes" ] || fail "the game drew frames while its box waits"
    kill -TERM "$pid"
    # The box holds the game's loop, so no frame can be waited for.
    gone_by_itself "on a termination signal while its box was up"
    [ "$status" -eq 143 ] || fail "the game ended with status $status, not by the signal (143)"
    ;;
  nostart)
    ZK_SCENE_LOG=$scenes "$zk" > "zk-$part.log" 2>&1 &
    pid=$!
    message_box
    xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
    xdotool key --window "$box" Return
    gone_by_itself "after its message box was closed"
    [ "$status" -eq 1 ] || fail "the start that could not go on ended with status $status, not 1"
    ;;
esac
DRIVE

run() {
  local status=0
  (cd "$work" && "$virtual_x" -s "-screen 0 640x480x24 -fp built-ins,$work/xfonts" bash "$work/drive.sh" \
    "$work/prog/zk" "$1" "$lib") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "small desktop ($1) ended with $status"
    cat "$work/zk-$1.log" 2>/dev/null || true
    exit 1
  fi
}

run mode0
grep -q "the window is 640 x 480" "$work/zk-mode0.log" || { cat "$work/zk-mode0.log"; echo "no line said the window was made smaller"; exit 1; }
sed -i '8s/.*/3/' "$(settings_file)"
run mode3

# A save with every value 1: whole in length, damaged in its fields (a paint type of 1).
save=$(save_file)
mkdir -p "$(dirname "$save")"
for _ in $(seq 1 929); do printf '\001\000\000\000'; done > "$save"
cp "$save" "$work/save-before"
run box
cmp -s "$save" "$work/save-before" || { echo "the save changed"; exit 1; }
leftovers=$(find "$(dirname "$save")" -mindepth 1 ! -name savedata.zkf | tr '\n' ' ')
[ -z "$leftovers" ] || { echo "left beside the save: $leftovers"; exit 1; }

# The data folder as links to the built files, one shared picture left out.
rm -f "$work/prog/data"
cp -rs "$build/data" "$work/prog/data"
rm "$work/prog/data/image/title_pic.png"
run nostart
grep -q "prog/data/image/title_pic.png" "$work/zk-nostart.log" ||
  { cat "$work/zk-nostart.log"; echo "the message does not name the missing picture"; exit 1; }
cmp -s "$save" "$work/save-before" || { echo "the save changed"; exit 1; }
echo "small desktop: windows of modes 0 and 3 and the message boxes fit 640 x 480; SIGTERM in a box ends the game, the save kept; a start without a picture ends with 1 after its box"
