#!/usr/bin/env bash
# A class race in the real window under a virtual X server: start lights, the five race cameras,
# rain and the result screen; the pictures stay in the work folder for a look.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-race-views
rm -rf "$work" && mkdir -p "$work"
source "$2/tests/windowed/lib.sh"
game_home "$work"  # the programs get a home of their own
cd "$work"  # no save file here: the new-game progress races
"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/race_views" "$build" "$work"
