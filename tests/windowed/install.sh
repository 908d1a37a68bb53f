#!/usr/bin/env bash
# `cmake --install` lays the game out as a distribution package does. The test build installed
# into a fresh prefix puts every piece under its install folder: the executable (stripped) in bin,
# the program folder (config.ini and data/) in share/zk, the desktop entry with its AppStream
# metainfo (validated when appstreamcli is there) and the icon in each hicolor size. Then the game
# configured as a package would be, with its own binaries and data folders (games, share/games)
# and no build type (a Release build), is built, installed (the desktop's files still under
# share/applications, share/metainfo and share/icons) and started from another folder with a
# home of its own: it finds its data, makes the player's settings from its default config.ini and
# ends on Esc with exit code 0.
set -euo pipefail
build=$1
src=$2
lib=$src/tests/windowed/lib.sh
source "$lib"
fail() { echo "install: $*"; exit 1; }

# 1. The test build, default folders.
prefix=$build/test-tmp/install-prefix
rm -rf "$prefix" && mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/zk share/zk/config.ini share/zk/data/image/back.png share/applications/org.zkracing.ZK.desktop \
         share/metainfo/org.zkracing.ZK.metainfo.xml; do
  [ -e "$prefix/$f" ] || fail "missing after install: $f"
done
[ ! -e "$prefix/share/zk/zk" ] || fail "an executable in the data folder"
for n in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${n}x$n/apps/zk.png
  [ -f "$icon" ] || fail "no ${n}x$n icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${n}x$n" ] || fail "the ${n}x$n icon is $(identify -format '%wx%h' "$icon")"
done
readelf -S "$prefix/bin/zk" | grep -q '\.symtab' && fail "the installed executable is not stripped"
readelf -S "$build/zk" | grep -q '\.symtab' || fail "the build's own executable lost its symbols"
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.zkracing.ZK.metainfo.xml" || fail "the metainfo does not validate"
else
  echo "note: no appstreamcli, the metainfo is not validated"
fi
grep -q '^Exec=zk$' "$prefix/share/applications/org.zkracing.ZK.desktop" || fail "the desktop entry does not start zk"

# 2. A package's configure: other folders, no build type. Its build folder is kept between runs,
# so only the first run builds everything.
pkg=$build/test-tmp/install-package-build
if [ ! -f "$pkg/build.ninja" ]; then
  cmake -S "$src" -B "$pkg" -G Ninja -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games > /dev/null
fi
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$pkg/CMakeCache.txt" || fail "a configure without a build type is not Release"
cmake --build "$pkg" --target zk gamedata > "$build/test-tmp/install-package-build.log" 2>&1 ||
  { tail -n 30 "$build/test-tmp/install-package-build.log"; fail "the package build failed"; }
prefix=$build/test-tmp/install-prefix-games
rm -rf "$prefix" && mkdir -p "$prefix"
DESTDIR=$build/test-tmp/install-destdir cmake --install "$pkg" --prefix /usr > /dev/null
rm -rf "$prefix" && mv "$build/test-tmp/install-destdir/usr" "$prefix" && rm -rf "$build/test-tmp/install-destdir"
for f in games/zk share/games/zk/config.ini share/games/zk/data/image/back.png \
         share/applications/org.zkracing.ZK.desktop share/metainfo/org.zkracing.ZK.metainfo.xml \
         share/icons/hicolor/48x48/apps/zk.png; do
  [ -e "$prefix/$f" ] || fail "missing after the package install: $f"
done
[ ! -e "$prefix/share/zk" ] && [ ! -e "$prefix/bin" ] || fail "pieces installed outside the folders asked for"

run=$build/test-tmp/install-run
rm -rf "$run" && mkdir -p "$run"
game_home "$run"
cd "$run"
cat > drive.sh <<'DRIVE'
set -u
zk=$1
source "$2"
scenes=$PWD/scenes.log
fail() { echo "install: $*"; kill $pid 2>/dev/null; exit 1; }
start_game
quit_from_title
DRIVE
status=0
"$virtual_x" -s "-screen 0 1024x768x24" bash drive.sh "$prefix/games/zk" "$lib" || status=$?
[ "$status" -eq 0 ] || { cat zk.log; fail "the installed game exited with $status"; }
real=$(readlink -f "$prefix")
grep -q "game data: $real/share/games/zk/data/" zk.log || { cat zk.log; fail "the installed game did not find its data folder"; }
cmp -s "$(settings_file)" "$prefix/share/games/zk/config.ini" || fail "the player's settings were not made from the installed config.ini"
echo "installed (bin, share/zk; games, share/games), stripped, metainfo valid; the package's game found its data and ended with 0"
