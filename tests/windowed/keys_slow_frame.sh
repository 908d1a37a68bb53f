#!/usr/bin/env bash
# Key presses that fall into one slow frame all count: the real game under a virtual X server is
# stopped (SIGSTOP) as a frame that takes long would hold it, keys are pressed and released
# meanwhile through the X server's test extension, and once it runs again the title menu's cursor
# must have moved once per press, in both directions.
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/keys-slow-frame
prepare_program "$build" "$work"

cat > "$work/drive.sh" <<'DRIVE'
set -u
source "$3"
drive_begin "keys in a slow frame" "$1" "$2"
start_game
wait_scene 0 31
step Return '$7 == 1' "the title menu"
# keys_while_stopped KEYS WANT: KEYS pressed while the game is stopped; the cursor ends at WANT.
keys_while_stopped() {
  local n
  kill -STOP $pid
  for k in $1; do xdotool key "$k"; done
  kill -CONT $pid
  n=$(frames)
  wait_frames $((n + 30))
  [ "$(at sub)" = "$2" ] || fail "after '$1' in one frame the cursor is at $(at sub), not $2"
  echo "'$1' in one frame: the cursor at $2"
}
keys_while_stopped "Down Down Down" 3
keys_while_stopped "Up Up" 1
quit_from_title
DRIVE
run_drive "$work" "$work/prog/zk" "$work" "$lib"
echo "every key pressed in a slow frame was taken"
