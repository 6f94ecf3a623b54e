#!/usr/bin/env bash
# Takes the screenshots of docs/: the main window with the sample album loaded
# (main-window.png), and the file dialog of 「設定の読み込み」 (file-dialog.png) and the colour
# dialog of the background colour's button (colour-dialog.png) opened from it, the menu 「編集」
# after 「clear」 (undo-menu.png) and the publish dialog (publish-dialog.png), under a virtual
# display (xvfb-run), from a copy of examples/sample-album so that the example stays untouched.
# The program is started under the C locale: the dialogs speak Japanese all the same.
# Needs xvfb, xauth, imagemagick (import) and xdotool.
# Usage: bash docs/make-screenshot.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="$PWD/${1:-build}/fernlightpage"
docs="$PWD/docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -rL examples/sample-album "$work/album"
cp "$work/album/html/sample.frn" "$work/album/frn.ini"
mkdir -p "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/cache"
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$work/album"
# The settings file places the window at 100, 80 pixels (Left=1500, Top=1200 twips) and sizes
# its client area to 804 x 497 pixels below the menu bar (20 pixels); the grab takes that
# rectangle. 「ファイル」 is the menu bar's first title, 「設定の読み込み」 its first item; the
# background colour's button stands at 330, 17 pixels in the client area.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  # A dialog is grabbed by its title, once it is shown and has drawn itself.
  grab() {
    local id="" tries=0
    until [ -n "$id" ] || [ $((tries += 1)) -gt 20 ]; do
      sleep 0.5
      # By the whole title: a pattern of Japanese characters may not match as such.
      for w in $(xdotool search --onlyvisible --name . || true); do
        [ "$(xdotool getwindowname "$w")" != "$1" ] || id=$w
      done
    done
    [ -n "$id" ] || { echo "no window \"$1\" shown" >&2; return 1; }
    sleep 2
    import -window "$id" "$2"
  }
  # Each picture from a window of its own: after a dialog closed under a display without a
  # window manager, the window did not always take the next click.
  start() { LC_ALL=C LANG=C "$binary" & pid=$!; sleep 12; }
  stop() { kill $pid; wait $pid || true; }
  binary=$0
  start
  import -window root -crop 804x517+100+80 +repage "$1/main-window.png"
  xdotool mousemove 438 127 click 1
  grab "色を選択" "$1/colour-dialog.png"
  stop
  # In the open menu 「ファイル」, O is 「設定の読み込み」 and P 「公開…」.
  start
  xdotool mousemove 125 90 click 1 && sleep 1 && xdotool key o
  grab "開く" "$1/file-dialog.png"
  stop
  start
  xdotool mousemove 125 90 click 1 && sleep 1 && xdotool key p
  grab "公開" "$1/publish-dialog.png"
  stop
  # 「clear」 (at 232, 468 in the client area) empties the list; 「編集」 (Alt+E) then offers
  # to take that back.
  start
  xdotool mousemove 332 568 click 1 && sleep 2
  xdotool key alt+e && sleep 2
  import -window root -crop 804x517+100+80 +repage "$1/undo-menu.png"
  stop' "$binary" "$docs"
ls -l "$docs"/*.png
