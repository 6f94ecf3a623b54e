#!/usr/bin/env bash
# Takes docs/start-page.png: the main window as a first start in an empty folder shows it, the
# start page in the preview (there is no output folder, hence no list page yet), under a virtual
# display (xvfb-run). Needs xvfb, xauth, imagemagick (import) and xdotool.
# Usage: bash docs/make-start-page-screenshot.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="$PWD/${1:-build}/fernlightpage"
docs="$PWD/docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/album" "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/cache"
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$work/album"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  LC_ALL=C LANG=C "$0" & pid=$!
  # The window is found by its title once it is shown, and grabbed once the page has drawn.
  id="" tries=0
  until [ -n "$id" ] || [ $((tries += 1)) -gt 40 ]; do
    sleep 0.5
    id=$(xdotool search --onlyvisible --name "^Fernlightpage" | head -n 1 || true)
  done
  [ -n "$id" ] || { echo "no main window shown" >&2; kill $pid; exit 1; }
  sleep 8
  import -window "$id" "$1/start-page.png"
  kill $pid; wait $pid || true' "$binary" "$docs"
ls -l "$docs/start-page.png"
