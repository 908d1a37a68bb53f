#!/usr/bin/env bash
# Class C race 1 as a new player reaches it, in the real game under a virtual X server: title,
# new game, the first body, the race tab, class C, the first race. Screenshots on the grid, at the
# start ("GO") and after a few seconds at full throttle; in each the view above the road, between
# the HUD panels, must be open sky: smooth, bright and blue over red, not scenery standing over
# the road or the camera inside it. The pictures stay in the work folder for a look.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/race-sky
prepare_program "$build" "$work"
mkdir -p "$work/shots"

cat > "$work/drive.sh" <<'DRIVE'
set -u
source "$3"
drive_begin "race sky" "$1" "$2"

ZK_TELEMETRY=$telemetry start_game
wait_scene 0 45
step Return '$7 == 1' "the title menu"
enter Return 10001 45                      # "new game": the body selection
step Return '$6 != 0' "the question for the first body"
enter Return 1 45                          # "this one?", yes: the main menu
go Left cursor 1
enter Return 2 45                          # the race tab: the class select
[ "$(at cursor)" = 1 ] || fail "the class select does not stand on class C (cursor $(at cursor))"
enter Return 3 45                          # class C: its list
[ "$(at cursor)" = 1 ] || fail "the class C list does not stand on the first race (cursor $(at cursor))"
step Return '$2 != 3' "the race set-up"    # the first race
wait_scene 101
# The chase camera takes over from the opening sweep 180 frames into the countdown; the developer
# key 0 then cuts the countdown short to its last 3.2 seconds.
race_frame '$2 >= 200' > /dev/null;        shot 1-grid
hold 0 10
go=$(race_frame '$11 == 1');               shot 2-go
xdotool keydown c
# Five seconds of full throttle: past the banners at the start line.
race_frame "\$2 >= $go + 300 && \$6 > 5" > /dev/null
shot 3-driving
xdotool keyup c
# Esc in a race opens the pause menu; the pictures are taken, so the game is simply ended.
kill $pid; wait $pid 2>/dev/null || true
DRIVE
run_drive "$work" "$work/prog/zk" "$work/shots" "$lib"

# The sky box: above the horizon, between the time panel on the left and the lap panel on the
# right, a little below the top edge and above the start lights. Open sky there is bright (mean
# above 0.45), bluer than red, and smooth: a gradient with soft clouds, where a grandstand's
# stripes or a beam across the road give a large spread and sharp edges.
failed=0
for f in 1-grid 2-go 3-driving; do
  pic=$work/shots/$f.png
  box=(-crop 380x140+200+50 +repage)
  read -r r g b sd < <(convert "$pic" "${box[@]}" -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b] %[fx:standard_deviation]\n' info:)
  edges=$(convert "$pic" "${box[@]}" -colorspace Gray -edge 1 -format '%[fx:mean]' info:)
  bright=$(awk -v r="$r" -v g="$g" -v b="$b" 'BEGIN {printf "%.3f", (r + g + b) / 3}')
  echo "$f: sky box mean $bright (r $r, b $b), spread $sd, edges $edges"
  ok=$(awk -v m="$bright" -v r="$r" -v b="$b" -v sd="$sd" -v e="$edges" \
    'BEGIN {print (m > 0.45 && b > r + 0.05 && sd < 0.12 && e < 0.04) ? 1 : 0}')
  if [ "$ok" != 1 ]; then
    echo "FAIL: $f does not show open sky above the road"
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "open sky above the road on the grid, at the start and driving"
