# Shell pieces the windowed scripts share; they source this file. The drive scripts that run
# inside the virtual X server source it too, so the game is started and ended the same way.

# prepare_program BUILD WORK: a fresh WORK/prog holding a copy of the built game, a config.ini for
# an 800 x 600 window with every volume at 250, and the built data folder beside it, as an
# installed game stands; the game then runs from another working folder than its own.
prepare_program() {
  rm -rf "$2" && mkdir -p "$2/prog"
  cp "$1/zk" "$2/prog/zk"
  printf '0\n700\n250\n250\n250\n250\nPLAYER\n0\n0\n' > "$2/prog/config.ini"
  if [ -d "$1/data" ]; then ln -s "$1/data" "$2/prog/data"; fi
}

# find_game_window: the id of the game's visible window by its caption (empty after 30 s without).
find_game_window() {
  timeout 30 xdotool search --sync --onlyvisible --name '^ZK ver\.1\.04$' | head -n 1
}

# escape_until_gone PID WID: Esc counts only once the title has run its first 20 frames, so it is
# pressed again until the game has gone; returns the game's exit code.
escape_until_gone() {
  for _ in $(seq 1 40); do
    kill -0 "$1" 2>/dev/null || break
    xdotool key --window "$2" Escape
    sleep 0.5
  done
  wait "$1"
}

# Key driving by the game's own frames. The game started with ZK_SCENE_LOG=$scenes logs every frame
# it runs, so the keys follow its frames, not the clock: the software renderer may draw well below
# 60 frames a second, or at full speed. Each key is given frames of its own (two presses of one
# key in one frame would count once), and a scene change 45 frames, as scenes take keys only after
# their first 20 or 30. The caller sets wid and scenes and defines alive and fail.
frames() { tail -n 1 "$scenes" 2>/dev/null | awk 'NF == 3 {n = $1} END {print n + 0}'; }
wait_frames() {
  local until=$(($(date +%s) + 120))
  while [ "$(frames)" -lt "$1" ]; do
    alive "while waiting for frame $1"
    [ "$(date +%s)" -lt "$until" ] || fail "the game drew no frame up to $1 in two minutes (at $(frames))"
    sleep 0.05
  done
}
key() { local n; n=$(frames); xdotool key --window "$wid" "$1"; sleep 0.25; wait_frames $((n + 4)); }
# scene [SECONDS]: at least that long (1.2 s) and 45 frames.
scene() { local n; n=$(frames); sleep "${1:-1.2}"; wait_frames $((n + 45)); }
# hold KEY SECONDS FRAMES: the key held down for at least that long and that many frames.
hold() {
  local n; n=$(frames)
  xdotool keydown --window "$wid" "$1"; sleep "$2"; wait_frames $((n + $3)); xdotool keyup --window "$wid" "$1"
}
# wait_scene CODE [FRAMES]: until the game runs scene CODE and that scene has counted FRAMES (0).
wait_scene() {
  local until=$(($(date +%s) + 120)) last
  while :; do
    last=$(tail -n 1 "$scenes" 2>/dev/null)
    if awk -v c="$1" -v f="${2:-0}" 'NF == 3 && $2 == c && $3 >= f {ok = 1} END {exit !ok}' <<<"$last"; then return 0; fi
    alive "while waiting for scene $1"
    [ "$(date +%s)" -lt "$until" ] || fail "no scene $1 with ${2:-0} frames in two minutes (last frame: $last)"
    sleep 0.05
  done
}
