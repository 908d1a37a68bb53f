#!/usr/bin/env bash
# A replay watched in the real window under a virtual X server: zk-race records a short race into
# the test's own home as last.zkr, the game opens it from the replay list and checks the bar,
# pause, frame steps and slow motion by its frames; the pictures stay in the work folder.
set -euo pipefail
build=$1
work=$build/test-tmp/windowed-replay-watch
rm -rf "$work" && mkdir -p "$work"
source "$2/tests/windowed/lib.sh"
game_home "$work"
cd "$work"
mkdir -p "$XDG_DATA_HOME/zk"
replay=$XDG_DATA_HOME/zk/last.zkr
# 30 s of a class race on course 1 with the player's car at the race keys; the race does not end
# in them, which zk-race reports with its exit status 1: the replay is what counts here.
"$build/zk-race" --course 1 --laps 1 --seed 5 --frames 1800 --record "$replay" --quiet > record.log 2>&1 || true
[ -s "$replay" ] || { echo "zk-race wrote no replay"; cat record.log; exit 1; }
"$virtual_x" -s "-screen 0 1024x768x24" "$build/tests/replay_watch" "$build" "$work"
