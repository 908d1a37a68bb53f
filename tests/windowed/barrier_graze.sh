#!/usr/bin/env bash
# The player's car driven into a barrier at a shallow angle in the real window under a virtual X
# server, read back from the telemetry as the headless wall table (physics_ground_test) has it:
# rolling into the barrier, every frame counts as a hit until the car only creeps, and a second
# later little of the contact speed is left; put into reverse (Down at a standstill), it backs
# off the barrier with no hit (moving away from a wall is none). Every wait counts the game's frames in the telemetry.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/windowed-barrier-graze
prepare_program "$build" "$work"
cp "$build/tests/race_drive" "$work/prog/race_drive"

cat > "$work/drive.sh" <<'DRIVE'
set -u
prog=$1
source "$2"
tel=$PWD/telemetry.txt
ZK_TELEMETRY=$tel "$prog/race_drive" "$prog" 0 1 > drive.log 2>&1 & pid=$!
fail() { echo "barrier graze: $*"; kill $pid 2>/dev/null; exit 1; }
alive() { kill -0 $pid 2>/dev/null || fail "the race ended $1"; }
last() { grep '^F ' "$tel" 2>/dev/null | tail -n 1; }
tframe() { last | awk '{print $2 + 0}'; }
# wait_tframe N: until the race has run frame N (by its own frame count, however slowly it draws).
wait_tframe() {
  local seen=0 still=0
  while [ "$(tframe)" -lt "$1" ]; do
    alive "while waiting for frame $1"
    local now; now=$(tframe)
    if [ "$now" -eq "$seen" ]; then still=$((still + 1)); else still=0; seen=$now; fi
    [ "$still" -lt 2400 ] || fail "no race frame after $seen for two minutes"
    sleep 0.05
  done
}
wid=$(find_game_window)
[ -n "$wid" ] || fail "no game window"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
until last | awk '$11 == 1 {ok = 1} END {exit !ok}'; do alive "in the countdown"; sleep 0.1; done
start=$(tframe)
xdotool keydown --window "$wid" c
wait_tframe $((start + 90))
# Left until the heading has turned 5 degrees: on towards the left-hand barrier at a shallow
# angle (the wheel then centres itself and adds a little).
xdotool keydown --window "$wid" Left
until last | awk '$5 <= -5 {ok = 1} END {exit !ok}'; do
  alive "turning"; [ "$(tframe)" -lt $((start + 600)) ] || fail "the car did not turn"; sleep 0.02
done
xdotool keyup --window "$wid" Left
# On towards the barrier, the wheel straight, until the first frame with a wall hit.
until last | awk '$16 == 1 {ok = 1} END {exit !ok}'; do
  alive "on the way to the barrier"
  [ "$(tframe)" -lt $((start + 3000)) ] || fail "no barrier reached in 3000 frames"
  sleep 0.02
done
hit=$(tframe)
xdotool keyup --window "$wid" c  # roll, as in the wall table
wait_tframe $((hit + 60))
echo "$hit" > contact_frame
# Held at the barrier below the speed at which the steering turns a car: off it backwards, as
# the README and the pause picture say (Down at a standstill in 1st; twice for a manual box).
xdotool key --window "$wid" Down
wait_tframe $((hit + 66))
xdotool key --window "$wid" Down
wait_tframe $((hit + 72))
xdotool keydown --window "$wid" c
wait_tframe $((hit + 300))
xdotool keyup --window "$wid" c
kill $pid 2>/dev/null
wait $pid 2>/dev/null || true
exit 0
DRIVE
status=0
(cd "$work" && timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work/prog" "$lib") || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/drive.log" 2>/dev/null || true
  exit 1
fi
hit=$(cat "$work/contact_frame")
# The second after the contact: the speed at contact and one second later, the frames with a hit,
# and the angle between the heading and the way the car moved along the barrier over its first
# ten frames there (the barrier's direction), which must be a shallow one.
awk -v h="$hit" '
  $1 != "F" {next}
  $2 == h - 1 {v0 = $6}
  $2 == h {x0 = $3; z0 = $4; hd = $5}
  $2 == h + 10 {dx = $3 - x0; dz = $4 - z0}
  $2 > h && $2 <= h + 60 {hits += $16}
  $2 == h + 60 {v1 = $6}
  $2 > h + 72 {run = ($16 == 0 && $14 == -1 && $6 < -2) ? run + 1 : 0; if (run > free) free = run; if (-$6 > vmax) vmax = -$6}
  END {
    pi = 3.14159265
    d = sqrt(dx * dx + dz * dz)
    a = d > 0 ? atan2(dx, dz) * 180 / pi - hd : 999
    while (a > 180) a -= 360
    while (a < -180) a += 360
    if (a < 0) a = -a
    if (a > 90) a = 180 - a
    printf "contact at frame %d: %.2f units/s, angle %.1f degrees; after 1 s %.2f units/s, %d of 60 frames hit; reversed off it: %d frames in a row without a hit, up to %.1f units/s backwards\n", h, v0, a, v1, hits, free, vmax
    bad = 0
    if (d <= 0 || a > 15) { print "not a shallow contact"; bad = 1 }
    if (v0 < 5) { print "too slow at contact"; bad = 1 }
    if (hits < 30) { print "rolling into the barrier should be a hit on most frames"; bad = 1 }
    if (v1 > 0.1 * v0) { print "the wall table leaves under a tenth of the contact speed after 1 s"; bad = 1 }
    if (free < 60 || vmax < 3) { print "in reverse the car should back off the barrier without a hit"; bad = 1 }
    exit bad
  }' "$work/telemetry.txt"
