#!/usr/bin/env bash
# The same album made by this program and by the gallery generators Debian ships (llgal, igal2,
# lazygal), in one run, on the same pictures:
#   whole   from nothing: thumbnails and pages
#   pages   thumbnails present: the pages alone (ours: the pages removed first and written anew;
#           llgal, igal2: their second run, which finds their thumbnails made)
#   rerun   the whole run again over the unchanged album (ours: `--thumbnails` then
#           `--generate`; lazygal: its second run, which skips what its time stamps call
#           unchanged), with our rerun as a ratio of lazygal's (goal: 0.5 or less)
# For each: the wall time and the peak resident memory (/usr/bin/time -v), the median of the
# rounds, and our time as a ratio of each peer's. A peer that is not installed is named and
# skipped; the test suite needs none of them.
#
# Usage: bench/peers.sh [BUILD_DIR] [PICTURES] [ROUNDS]
#   BUILD_DIR  where fernlightpage was built (default: build)
#   PICTURES   number of camera-like pictures, 6000 x 4000 JPEGs (default 100)
#   ROUNDS     rounds per figure (default 3)
# PEERS_SIZE=WxH changes the picture size; PEERS_TMP the folder the album is made in.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
pictures=${2:-100}
rounds=${3:-3}
size=${PEERS_SIZE:-6000x4000}
ours="$build/fernlightpage"
template="tt1-デフォルト"

[ -x "$ours" ] || { echo "no $ours: build it first (cmake --build $build)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed (apt-get install time)" >&2; exit 1; }
. "$here/bench/camera_album.sh"

work=$(mktemp -d "${PEERS_TMP:-${TMPDIR:-/tmp}}/fern-peers-XXXXXX")
trap 'rm -rf "$work"' EXIT
draw_camera_pictures "$work/pictures" "$pictures" "$size"

# Runs a command in a folder, appends "seconds peak_kB" to the file $1.
measure() {
  local out=$1 dir=$2
  shift 2
  local log="$work/time.log"
  (cd "$dir" && /usr/bin/time -v -o "$log" "$@" >/dev/null 2>"$work/stderr.log") || {
    echo "failed: $*" >&2
    tail -5 "$work/stderr.log" >&2
    exit 1
  }
  awk -F': ' '/Elapsed \(wall clock\)/ {
                n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i] }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.3f %d\n", s, kb }' "$log" >>"$out"
}

# The median line of a file of "seconds kB" lines, by seconds; its kB is that round's.
median() { sort -n "$1" | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }'; }

fresh_ours() { fresh_album "$1" "$work/pictures" peer "$here/data/$template"; }

fresh_peer() {
  rm -rf "$1"
  mkdir -p "$1"
  cp -l "$work"/pictures/*.jpg "$1/"
}

declare -A whole pages
ours_app="$work/ours"
: >"$work/ours.whole" >"$work/ours.pages" >"$work/ours.rerun"
for ((r = 0; r < rounds; r++)); do
  fresh_ours "$ours_app"
  measure "$work/ours.whole" "$ours_app" bash -c \
    "'$ours' --thumbnails album/html/peer.frn && '$ours' --generate album/html/peer.frn"
  measure "$work/ours.rerun" "$ours_app" bash -c \
    "'$ours' --thumbnails album/html/peer.frn && '$ours' --generate album/html/peer.frn"
  find "$ours_app/album/html" -name '*.html' -delete
  measure "$work/ours.pages" "$ours_app" "$ours" --generate album/html/peer.frn
done
whole[ours]=$(median "$work/ours.whole")
pages[ours]=$(median "$work/ours.pages")
rerun=$(median "$work/ours.rerun")

peers=()
for peer in llgal igal2 lazygal; do
  if ! command -v "$peer" >/dev/null; then
    echo "$peer is not installed: skipped (apt-get install $peer)"
    continue
  fi
  peers+=("$peer")
  : >"$work/$peer.whole" >"$work/$peer.pages"
  case $peer in
    llgal) args=(llgal -d .) ;;
    igal2) args=(igal2 -d .) ;;
    # Its pages go beside the pictures' folder, not into it, where they would be an album too.
    lazygal) args=(lazygal --quiet -o "$work/lazygal.web" .) ;;
  esac
  for ((r = 0; r < rounds; r++)); do
    fresh_peer "$work/$peer"
    rm -rf "$work/lazygal.web"
    measure "$work/$peer.whole" "$work/$peer" "${args[@]}"
    measure "$work/$peer.pages" "$work/$peer" "${args[@]}"
  done
  whole[$peer]=$(median "$work/$peer.whole")
  pages[$peer]=$(median "$work/$peer.pages")
done

echo
echo "album: $pictures pictures of $size; median of $rounds rounds; time in s, peak memory in MB"
printf '%-10s %-8s %10s %10s %14s\n' program figure time peak "ours / theirs"
row() {
  local who=$1 what=$2 figure=$3 mine=$4
  awk -v who="$who" -v what="$what" -v f="$figure" -v m="$mine" 'BEGIN {
    split(f, t, " "); split(m, o, " ")
    ratio = who == "ours" ? "-" : (t[1] > 0 ? sprintf("%.4f", o[1] / t[1]) : "n/a")
    printf "%-10s %-8s %10.3f %10.1f %14s\n", who, what, t[1], t[2] / 1024, ratio }'
}
row ours whole "${whole[ours]}" "${whole[ours]}"
row ours pages "${pages[ours]}" "${pages[ours]}"
row ours rerun "$rerun" "$rerun"
for peer in "${peers[@]}"; do
  row "$peer" whole "${whole[$peer]}" "${whole[ours]}"
  if [ "$peer" = lazygal ]; then
    row "$peer" rerun "${pages[$peer]}" "$rerun"
  else
    row "$peer" pages "${pages[$peer]}" "${pages[ours]}"
  fi
done
if [ -n "${pages[lazygal]:-}" ]; then
  awk -v o="$rerun" -v t="${pages[lazygal]}" 'BEGIN { split(o, a, " "); split(t, b, " ")
    printf "our rerun / lazygal rerun: %.3f (goal <= 0.5)\n", a[1] / b[1] }'
fi
