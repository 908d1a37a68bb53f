#!/usr/bin/env bash
# The 3D drawing of the GL back end under a virtual X server: checked screenshots.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-engine3d
rm -rf "$work" && mkdir -p "$work"
source "$2/tests/windowed/lib.sh"
game_home "$work"  # the programs get a home of their own
"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/engine3d_scene" "$work"
