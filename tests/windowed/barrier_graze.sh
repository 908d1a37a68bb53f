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
source "$3"
drive_begin "barrier graze" "$1/race_drive" "$2"
ZK_TELEMETRY=$telemetry start_game "" "$1" 0 1
tframe() { grep '^F ' "$telemetry" 2>/dev/null | tail -n 1 | awk '{print $2 + 0}'; }
# wait_tframe N: until the race has run frame N (by its own frame count, however slowly it draws).
wait_tframe() { race_frame "\$2 >= $1" > /dev/null; }
# holds FRAME AWK_TEST: the telemetry's line of that race frame passes the test.
holds() { awk -v f="$1" "\$1 == \"F\" && \$2 == f && ($2) {ok = 1} END {exit !ok}" "$telemetry"; }
race_frame '$11 == 1' > /dev/null
start=$(tframe)
xdotool keydown --window "$wid" c
wait_tframe $((start + 90))
# Left until the heading has turned 5 degrees: on towards the left-hand barrier at a shallow
# angle (the wheel then centres itself and adds a little).
xdotool keydown --window "$wid" Left
turned=$(race_frame "\$2 > $start && (\$5 <= -5 || \$2 >= $start + 600)")
holds "$turned" '$5 <= -5' || fail "the car did not turn"
xdotool keyup --window "$wid" Left
# On towards the barrier, the wheel straight, until the first frame with a wall hit.
hit=$(race_frame "\$2 > $turned && (\$16 == 1 || \$2 >= $start + 3000)")
holds "$hit" '$16 == 1' || fail "no barrier reached in 3000 frames"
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
run_drive "$work" "$work/prog" "$work" "$lib"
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
