#!/usr/bin/env bash
# A picture page of a camera album as a visitor's phone gets it, served over loopback, in one run:
#   - Lighthouse (mobile, with its own throttling): the performance score (goal 95 or more), the
#     largest contentful paint, the layout shift (goal 0) and the bytes the page transferred, for
#     the page as it is written once the screen-size copies are made and, as the baseline, the
#     same page written before them, which shows the camera's original; the bytes as a ratio of
#     the baseline's (goal 1/8 or less);
#   - 次へ on a phone with 10 Mbit/s (bench/next_picture.js): from the click until the next
#     picture is painted (goal 200 ms or less), and the same with the cache off.
#
# Usage: bench/page_speed.sh [BUILD_DIR] [PICTURES] [ROUNDS]
#   BUILD_DIR  where fernlightpage was built (default: build)
#   PICTURES   number of camera-like pictures, 6000 x 4000 JPEGs (default 12)
#   ROUNDS     Lighthouse runs per page, the median printed (default 3)
# Needs chromium, python3 and npm; Lighthouse is installed with npm into $FERN_BENCH_NODE
# (default ~/.cache/fernlightpage-bench) when it is not there yet.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
pictures=${2:-12}
rounds=${3:-3}
ours="$build/fernlightpage"
node_prefix=${FERN_BENCH_NODE:-$HOME/.cache/fernlightpage-bench}
export CHROME_PATH=${CHROME_PATH:-/usr/bin/chromium}

[ -x "$ours" ] || { echo "no $ours: build it first (cmake --build $build)" >&2; exit 1; }
[ -x "$CHROME_PATH" ] || { echo "chromium is needed (apt-get install chromium)" >&2; exit 1; }
if [ ! -f "$node_prefix/node_modules/lighthouse/cli/index.js" ]; then
  echo "installing lighthouse into $node_prefix ..."
  npm install --silent --no-audit --no-fund --prefix "$node_prefix" lighthouse@11 >/dev/null
fi
. "$here/bench/camera_album.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/fern-page-speed-XXXXXX")
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT
draw_camera_pictures "$work/pictures" "$pictures" 6000x4000

# The baseline: pages written before any screen-size copy, showing the originals. Ours: the
# copies made first, as 「サムネイルを作成する」 then 「実行」 do.
fresh_album "$work/before" "$work/pictures" camera "$here/data/tt1-デフォルト"
(cd "$work/before" && "$ours" --generate album/html/camera.frn >/dev/null)
fresh_album "$work/after" "$work/pictures" camera "$here/data/tt1-デフォルト"
(cd "$work/after" && "$ours" --thumbnails album/html/camera.frn >/dev/null &&
  "$ours" --generate album/html/camera.frn >/dev/null)

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$work" "$port" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
page() { echo "http://127.0.0.1:$port/$1/album/html/IMG_0002.html"; }

# One Lighthouse run: "score lcp_ms cls bytes".
lighthouse() {
  node "$node_prefix/node_modules/lighthouse/cli/index.js" "$1" --quiet --output=json \
    --output-path="$work/report.json" --only-categories=performance \
    --chrome-flags="--headless=new --no-sandbox" >/dev/null 2>&1
  python3 - "$work/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
a = r["audits"]
print(round(r["categories"]["performance"]["score"] * 100),
      round(a["largest-contentful-paint"]["numericValue"]),
      a["cumulative-layout-shift"]["numericValue"],
      round(a["total-byte-weight"]["numericValue"]))
PY
}

median() { sort -n -k2 "$1" | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }'; }

for which in before after; do
  : >"$work/$which.lh"
  for ((r = 0; r < rounds; r++)); do lighthouse "$(page "$which")" >>"$work/$which.lh"; done
done
before=$(median "$work/before.lh")
after=$(median "$work/after.lh")

echo
echo "Lighthouse (mobile), picture page 2 of $pictures pictures of 6000 x 4000, median of $rounds runs"
printf '%-34s %6s %9s %6s %12s\n' page score "LCP ms" CLS bytes
printf '%-34s %6s %9s %6s %12s\n' "showing the original (baseline)" $before
printf '%-34s %6s %9s %6s %12s\n' "showing the screen-size copy" $after
awk -v b="$before" -v a="$after" 'BEGIN { split(b, x, " "); split(a, y, " ")
  printf "bytes / baseline: %.4f (goal 0.125 or less); score %d (goal 95 or more); CLS %s (goal 0)\n",
    y[4] / x[4], y[1], y[3] }'
echo
node "$here/bench/next_picture.js" "$node_prefix" 5 "$(page after)"
