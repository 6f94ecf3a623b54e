#!/usr/bin/env bash
# Takes docs/main-window.png: the main window with the sample album loaded, under a virtual
# display (xvfb-run), from a copy of examples/sample-album so that the example stays untouched.
# Usage: bash docs/make-screenshot.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="$PWD/${1:-build}/fernlightpage"
out="$PWD/docs/main-window.png"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -rL examples/sample-album "$work/album"
cp "$work/album/html/sample.frn" "$work/album/frn.ini"
mkdir -p "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/cache"
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$work/album"
# The settings file places the window at 100, 80 pixels (Left=1500, Top=1200 twips) and sizes
# its client area to 804 x 497 pixels below the menu bar; the grab takes that rectangle.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$0" & pid=$!
  sleep 12
  import -window root -crop 804x517+100+80 +repage "$1"
  kill $pid; wait $pid || true' "$binary" "$out"
echo "$out"
