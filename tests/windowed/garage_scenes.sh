#!/usr/bin/env bash
# The five garage scenes in the real window on the built data folder, under a virtual X server;
# the pictures stay in the work folder for a look.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-garage-scenes
rm -rf "$work" && mkdir -p "$work"
source "$2/tests/windowed/lib.sh"
game_home "$work"  # the programs get a home of their own
"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/garage_scenes" "$build/data" "$work"
