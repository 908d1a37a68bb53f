#!/usr/bin/env bash
# Every built course from the chase camera and the garage with three bodies, drawn by the GL back
# end under a virtual X server; the pictures stay in the work folder for a look.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-course-views
rm -rf "$work" && mkdir -p "$work"
source "$2/tests/windowed/lib.sh"
game_home "$work"  # the programs get a home of their own
"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/course_views" "$build/data" "$work"
