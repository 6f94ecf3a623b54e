#!/usr/bin/env bash
# Takes docs/album-*.png: the sample album's list page and a picture page as written with the
# default template, at 1280 x 800 and 390 x 844, in Chromium (apt-get install chromium), from a
# copy of examples/sample-album so that the example stays untouched; and the picture page's
# full-screen view on a phone, reached from a page that leaves the view's mark in the tab.
# Usage: bash docs/make-album-screenshots.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="$PWD/${1:-build}/fernlightpage"
docs="$PWD/docs"
work=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
cp -rL examples/sample-album "$work/album"
(cd "$work/album" && "$binary" --generate html/sample.frn --yes >/dev/null 2>&1)
printf '<script>sessionStorage.setItem("fern-view", "full"); location.replace("%s");</script>' \
  lighthouse.html > "$work/album/html/full-view.html"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/album" >/dev/null 2>&1 &
server=$!
trap 'kill $server; rm -rf "$work"' EXIT
sleep 1
shot() {  # output, width, height, page
  chromium --headless=new --no-sandbox --hide-scrollbars --disable-gpu --window-size="$2,$3" \
    --virtual-time-budget=3000 --screenshot="$docs/$1" "http://127.0.0.1:$port/html/$4" 2>/dev/null
}
shot album-list-1280.png 1280 800 sample-list.html
shot album-list-390.png 390 844 sample-list.html
shot album-picture-1280.png 1280 800 lighthouse.html
shot album-picture-390.png 390 844 lighthouse.html
shot album-fullscreen-390.png 390 844 full-view.html
ls "$docs"/album-*.png
