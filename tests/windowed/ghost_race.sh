#!/usr/bin/env bash
# Time attack against a ghost in the real window under a virtual X server: the ghost ahead of the
# held car and the gap on the HUD; the pictures stay in the work folder for a look.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-ghost-race
rm -rf "$work" && mkdir -p "$work"
source "$2/tests/windowed/lib.sh"
game_home "$work"  # the programs get a home of their own: the ghost is kept there
cd "$work"
"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/ghost_race" "$build" "$work"
