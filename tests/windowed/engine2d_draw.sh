#!/usr/bin/env bash
# The 2D drawing of the GL back end under a virtual X server: screenshots checked pixel by pixel.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-engine2d
rm -rf "$work" && mkdir -p "$work"
source "$2/tests/windowed/lib.sh"
game_home "$work"  # the program gets a home of its own
"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/engine2d_draw" "$work"
