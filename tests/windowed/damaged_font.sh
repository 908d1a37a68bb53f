#!/usr/bin/env bash
# The real game with its font damaged at the system font path: empty, cut in half, noise, a named
# pipe in its place, and every face the game looks for emptied. Each run stands in a mount
# namespace of its own where the damaged file is mounted over the installed one, so nothing
# outside the run sees it. The game names the font it passes over on standard error, goes on with
# the next face (or draws no text when none is left), draws the title and quits with status 0.
# Where mount namespaces cannot be made (not root, or a container that forbids them) the test is
# skipped (status 77).
set -euo pipefail
build=$1
lib=$2/tests/windowed/lib.sh
source "$lib"
work=$build/test-tmp/windowed-damaged-font
prepare_program "$build" "$work"
fixed=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
[ -f "$fixed" ] || { echo "damaged font: no $fixed (scripts/setup installs fonts-ipafont-gothic)"; exit 1; }
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
  echo "damaged font: skipped: no mount namespace can be made here"
  exit 77
fi

cat > "$work/drive.sh" <<'DRIVE'
set -u
zk=$1
part=$2
source "$3"
scenes=$PWD/scenes-$part.log
fail() { echo "damaged font ($part): $*"; kill $pid 2>/dev/null; exit 1; }
start_game "$part"
wait_scene 0 80                            # the title's prompt is text from frame 70
step Return '$7 == 1' "the title menu"     # and its marker
pause_frames 10
quit_from_title
DRIVE

# The faces the game looks for, fixed-pitch and proportional.
faces=(/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
: > "$work/empty.ttf"
head -c $(($(stat -c %s "$fixed") / 2)) "$fixed" > "$work/half.ttf"
awk 'BEGIN {srand(7); for (i = 0; i < 65536; i++) printf "%c", int(rand() * 255) + 1}' > "$work/noise.ttf"
mkfifo "$work/pipe.ttf"

# run PART FILE WHAT [ALL]: the game with FILE mounted over the fixed face (over every face with
# ALL); its log must say WHAT about the fixed face.
run() {
  local part=$1 file=$2 what=$3 all=${4:-} status=0 mounts="" f
  if [ -n "$all" ]; then
    for f in "${faces[@]}"; do [ -e "$f" ] && mounts+="mount --bind '$file' '$f' && "; done
  else
    mounts="mount --bind '$file' '$fixed' && "
  fi
  (cd "$work" && unshare --mount --propagation private bash -c "$mounts '$virtual_x' -s '-screen 0 1024x768x24' \
    bash '$work/drive.sh' '$work/prog/zk' '$part' '$lib'") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "damaged font ($part) ended with $status"
    cat "$work/zk-$part.log" 2>/dev/null || true
    exit 1
  fi
  grep -qF "$fixed$what" "$work/zk-$part.log" ||
    { cat "$work/zk-$part.log"; echo "damaged font ($part): no line says $fixed$what"; exit 1; }
  [ -z "$all" ] || grep -q "no Japanese gothic font found" "$work/zk-$part.log" ||
    { cat "$work/zk-$part.log"; echo "damaged font ($part): no line says no face is left"; exit 1; }
}

run empty "$work/empty.ttf" " is not a usable font"
run half "$work/half.ttf" " is not a usable font"
run noise "$work/noise.ttf" " is not a usable font"
run pipe "$work/pipe.ttf" ": cannot be read: it is a named pipe"
run none "$work/empty.ttf" " is not a usable font" all
echo "damaged font: empty, half, noise and a pipe at the fixed face and every face emptied: named, passed over, the title drawn and quit with 0"
