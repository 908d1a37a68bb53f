#!/usr/bin/env bash
# Start-up and shut-down faults a player can act on. Without a display the game refuses to start
# with a message and exit status 1, whether no display is set at all or SDL would fall back on its
# drivers that show nothing. When the X server goes away under a running game, the game ends with
# a message and no abort.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/windowed-start-errors
prepare_program "$build" "$work"
cd "$work"
fail() { echo "start errors: $*"; exit 1; }

for driver in "" offscreen dummy; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY ${driver:+SDL_VIDEODRIVER=$driver} timeout 60 "$work/prog/zk" \
    > out.txt 2> err.txt || status=$?
  [ "$status" -eq 1 ] || { cat err.txt; fail "without a display (driver '${driver:-none}') the exit status is $status, not 1"; }
  grep -q "no display" err.txt || { cat err.txt; fail "without a display (driver '${driver:-none}') no message says so"; }
done

# The X server goes away: its own virtual server on a free display number. The frame waits are
# the drive scripts' (they judge each status themselves).
set +e
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp > xvfb.log 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=:$display
scenes=$work/scenes.log
ZK_SCENE_LOG=$scenes "$work/prog/zk" > zk.out 2> zk.err & pid=$!
alive() { kill -0 $pid 2>/dev/null || { cat zk.err; fail "the game ended $1"; }; }
wait_frames 30
kill $xvfb
wait $xvfb 2>/dev/null || true
status=0
for _ in $(seq 1 120); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
kill -0 $pid 2>/dev/null && { kill $pid; fail "the game went on without its display"; }
wait $pid || status=$?
cat zk.err
[ "$status" -lt 128 ] || fail "the game was killed by signal $((status - 128)) when the display went away"
! grep -q "terminate called" zk.err || fail "the game aborted"
grep -q "connection to the display was lost" zk.err || fail "no message said the display was lost"
echo "no display: exit 1 with a message; display lost: ended with status $status and a message"
