# Shell pieces the windowed scripts share; they source this file. The drive scripts that run
# inside the virtual X server source it too, so the game is started, driven and ended the same way.

# The one clock the scripts keep: a guard against a game that has stopped drawing. Every wait is
# for the game's own frames or state; it fails only when no frame came for this many seconds, far
# longer than the slowest frame (a race set-up) takes on a machine ten times slower than ours.
frame_guard=${ZK_FRAME_GUARD:-300}

# The virtual X server every windowed test runs under: `"$virtual_x" -s "SERVER ARGS" COMMAND...`,
# as `xvfb-run -a -s`, but safe for servers started side by side (see the script).
virtual_x="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/virtual_x"

# game_home WORK: the game's home folder and XDG folders inside WORK, exported, so a test never
# reads or writes the user's own.
game_home() {
  mkdir -p "$1/home/.config" "$1/home/.local/share" "$1/home/.cache" "$1/home/.local/state"
  export HOME=$1/home XDG_CONFIG_HOME=$1/home/.config XDG_DATA_HOME=$1/home/.local/share \
    XDG_CACHE_HOME=$1/home/.cache XDG_STATE_HOME=$1/home/.local/state
}

# save_file: where the game keeps its save file, in the data folder of the home game_home made
# (the same from any working folder); settings_file: the player's own config.ini.
save_file() { echo "$XDG_DATA_HOME/zk/savedata.zkf"; }
settings_file() { echo "$XDG_CONFIG_HOME/zk/config.ini"; }

# prepare_program BUILD WORK: a fresh WORK/prog holding a copy of the built game, a config.ini for
# an 800 x 600 window with every volume at 250, and the built data folder beside it, as an
# installed game stands; the game then runs from another working folder than its own, with a home
# of its own in WORK/home.
prepare_program() {
  rm -rf "$2" && mkdir -p "$2/prog"
  cp "$1/zk" "$2/prog/zk"
  printf '0\n700\n250\n250\n250\n250\nPLAYER\n0\n0\n' > "$2/prog/config.ini"
  if [ -d "$1/data" ]; then ln -s "$1/data" "$2/prog/data"; fi
  game_home "$2"
}

# find_game_window: the id of the game's visible window by its caption (empty after the guard).
find_game_window() {
  timeout "$frame_guard" xdotool search --sync --onlyvisible --name '^ZK ver\.1\.04$' | head -n 1
}

# Key driving by the game's own frames and state. The game started with ZK_SCENE_LOG=$scenes logs
# one line per frame: frame, scene code, the scene's frames, menuCursor, menuSubCursor,
# menuConfirm, menuStamp and the lowest key code the frame read as down (0: none). Keys go through the X server's test extension to the focused game window,
# stamped with the server's time as a keyboard's are. Every menu step names where it must arrive,
# waits until the log shows it got there, presses the key again when it was not taken (the state did
# not move in 60 frames), and fails when the menu went elsewhere, so a lost key can never confirm the
# wrong item. The caller sets wid, pid and scenes and defines fail.
alive() { kill -0 "$pid" 2>/dev/null || fail "the game ended $1"; }

# log_line: the newest complete line of the scene log (the last one may still be written).
log_line() { tail -n 2 "$scenes" 2>/dev/null | awk 'NF == 8 {l = $0} END {print l}'; }
frames() { log_line | awk '{n = $1} END {print n + 0}'; }
# at NAME: one field of the newest line: scene, sframes, cursor, sub, confirm, stamp, held.
field_no() {
  case $1 in scene) echo 2 ;; sframes) echo 3 ;; cursor) echo 4 ;; sub) echo 5 ;; confirm) echo 6 ;;
    stamp) echo 7 ;; held) echo 8 ;; *) fail "no scene log field $1" ;; esac
}
at() { log_line | awk -v i="$(field_no "$1")" '{v = $i} END {print v}'; }
# held_since FRAME: the key codes the game read as down from that frame on ("none" when none).
held_since() { awk -v f="$1" '$1 >= f && NF == 8 && $8 != 0 {h[$8] = 1} END {for (k in h) s = s k " "; print (s == "" ? "none" : s)}' "$scenes"; }
# the menu state of a line without its frame counters: scene, cursor, sub, confirm, stamp
menu_state() { awk '{print $2, $4, $5, $6, $7}' <<<"$1"; }

# wait_until AWK_CONDITION WHAT [FRAMES]: until the newest line meets the condition ($1 frame, $2
# scene...); fails when FRAMES (6000, over a minute and a half of the game's time) went by without
# it, or when the game stopped drawing for the guard.
wait_until() {
  local line seen=-1 since f start
  since=$(date +%s)
  start=$(frames)
  while :; do
    line=$(log_line)
    if [ -n "$line" ] && awk "{exit !($1)}" <<<"$line"; then return 0; fi
    alive "while waiting for $2"
    f=${line%% *}
    if [ "${f:-0}" != "$seen" ]; then
      seen=${f:-0}; since=$(date +%s)
      [ "$seen" -lt $((start + ${3:-6000})) ] || fail "${3:-6000} frames went by without $2 (last: $line)"
    elif [ $(($(date +%s) - since)) -ge "$frame_guard" ]; then
      fail "the game drew no frame for $frame_guard s while waiting for $2 (last: ${line:-none})"
    fi
    sleep 0.02
  done
}
wait_frames() { wait_until "\$1 >= $1" "frame $1" $(($1 - $(frames) + 1)); }
# wait_scene CODE [FRAMES]: until the game runs scene CODE and that scene has counted FRAMES (0).
wait_scene() { wait_until "\$2 == $1 && \$3 >= ${2:-0}" "scene $1 with ${2:-0} frames"; }
# ready [FRAMES]: the current scene has run FRAMES (31) frames, when every scene takes keys.
ready() { wait_until "\$3 >= ${1:-31}" "the scene to take keys"; }
# pause_frames N: N more frames of the game.
pause_frames() { local n; n=$(frames); wait_frames $((n + $1)); }

# press KEY: one press and release through the test extension, to the focused window.
press() { xdotool key "$1"; }
# hold KEY FRAMES: the key held down for that many frames.
hold() { local n; n=$(frames); xdotool keydown "$1"; wait_frames $((n + $2)); xdotool keyup "$1"; }

# step KEY AWK_CONDITION WHAT: KEY pressed until the menu state meets the condition; a press that
# moved nothing in 60 frames was lost and is made again (up to 5 times); a move elsewhere fails.
step() {
  local before line n tries=0
  ready
  while :; do
    line=$(log_line)
    before=$(menu_state "$line")
    [ "$tries" -lt 5 ] || fail "$1 was not taken five times for $3 (last: $line)"
    tries=$((tries + 1))
    press "$1"
    # Counted from when the key reached the X server: under load, starting xdotool alone can take
    # longer than the 60 frames.
    n=$(frames)
    wait_until "\$1 >= $((n + 60)) || (\$2 \" \" \$4 \" \" \$5 \" \" \$6 \" \" \$7) != \"$before\"" \
      "$1 to be taken for $3"
    line=$(log_line)
    [ "$(menu_state "$line")" = "$before" ] &&
      { echo "note: $1 for $3 was not taken in frames $n to $(frames) (keys read down: $(held_since "$n")), pressed again"
        continue; }
    # Let the scene settle on its new state, then judge where it arrived.
    pause_frames 2
    line=$(log_line)
    awk "{exit !($2)}" <<<"$line" || fail "$1 for $3 went elsewhere: $line"
    return 0
  done
}
# go KEY NAME VALUE: KEY pressed until the field NAME reads VALUE, one checked press at a time (no
# press when it reads VALUE already); every press must move the field one step toward VALUE.
go() {
  local i v want
  i=$(field_no "$2")
  ready
  for _ in $(seq 1 20); do
    v=$(at "$2")
    [ "$v" = "$3" ] && return 0
    if [ "$v" -lt "$3" ]; then want=$((v + 1)); else want=$((v - 1)); fi
    step "$1" "\$$i == $want" "$2 $want on the way to $3"
  done
  fail "$2 never reached $3 with $1 (at $(at "$2"))"
}
# enter KEY SCENE [FRAMES]: KEY (a confirm) leads into scene SCENE; waits for it to take keys.
enter() { step "$1" "\$2 == $2" "scene $2"; ready "${3:-31}"; }

# quit_from_title: Esc on the title (it counts after the title's first 20 frames), pressed again
# while the game keeps drawing; with progress unsaved Esc brings the quit question (scene -1),
# which Enter answers, quitting without saving. Returns the game's exit code.
quit_from_title() {
  wait_scene 0 21
  while kill -0 "$pid" 2>/dev/null; do
    local n; n=$(frames)
    if [ "$(at scene)" = -1 ]; then press Return; else press Escape; fi
    while kill -0 "$pid" 2>/dev/null && [ "$(frames)" -lt $((n + 60)) ]; do sleep 0.05; done
  done
  wait "$pid"
}

# start_game [WORK_LOG_SUFFIX [ARG...]]: starts $zk with ARG..., the scene log $scenes and any
# extra variables the caller exported; sets pid and wid and focuses the window for the test
# extension's keys.
start_game() {
  local suffix=${1:-}
  [ $# -eq 0 ] || shift
  ZK_SCENE_LOG=$scenes "$zk" "$@" > "zk${suffix:+-$suffix}.log" 2>&1 &
  pid=$!
  wid=$(find_game_window)
  [ -n "$wid" ] || fail "no game window"
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  wait_frames 1  # the first title frame comes after the shared assets are loaded
}

# drive_begin NAME ZK SHOTS [PART]: the start of a drive script that was given the game, its shots
# folder and this file: zk, shots, the scene log $scenes and the telemetry file $telemetry in the
# working folder, fail (says NAME, continues a game the script stopped, ends it and the script)
# and shot NAME (the window into SHOTS/NAME.png; a picture that cannot be taken fails). A script
# run once for each PART of a test keeps each part's scene log, telemetry and shots apart
# (scenes-PART.log, telemetry-PART.txt, SHOTS/PART-NAME.png) and names the part when it fails.
drive_begin() {
  drive_name=$1${4:+ ($4)} zk=$2 shots=$3 drive_part=${4:+$4-}
  scenes=$PWD/scenes${4:+-$4}.log
  telemetry=$PWD/telemetry${4:+-$4}.txt
  fail() { echo "$drive_name: $*"; kill -CONT $pid 2>/dev/null; kill $pid 2>/dev/null; exit 1; }
  shot() { import -window "$wid" "$shots/$drive_part$1.png" 2>/dev/null || fail "no screenshot $1"; }
}

# race_frame WHEN: the race frame of the telemetry's first line for which the awk test WHEN holds
# ($2 race frame, $6 speed, $11 started), waiting by the game's frames; fails after 8000 frames.
race_frame() {
  local n
  for _ in $(seq 1 4000); do
    n=$(awk "\$1 == \"F\" && ($1) {print \$2; exit}" "$telemetry" 2>/dev/null)
    [ -n "$n" ] && { echo "$n"; return 0; }
    pause_frames 2
  done
  fail "no race frame with $1 in 8000 frames"
}

# run_drive WORK ARG...: WORK/drive.sh run in WORK under a virtual X server with ARG...; when it
# fails, the test fails with its exit status and the game's log.
run_drive() {
  local work=$1 status=0
  shift
  (cd "$work" && "$virtual_x" -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$@") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "the drive ended with $status"
    cat "$work/zk.log" 2>/dev/null || true
    exit 1
  fi
}
