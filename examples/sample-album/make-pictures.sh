#!/usr/bin/env bash
# Draws the sample album's pictures, their thumbnails (also at half size) and screen-size copies
# with ImageMagick. The pictures are committed; run this only to make them anew. Landscape pictures have base names ending in
# "H" (the name rule of automatic dummy insertion), portrait ones do not. Thumbnails follow the
# thumbnail rule (IMG.jpg -> IMG.jpg.jpg) with the long side the template folder's
# thumbnail-size.txt names.
set -euo pipefail
cd "$(dirname "$0")"
IM=convert
[ -x /usr/bin/convert-im6.q16 ] && IM=/usr/bin/convert-im6.q16
L=320x213  # landscape
P=213x320  # portrait
q=(-strip -quality 72)

$IM -size $L gradient:'#ffb347'-'#2c3e50' -fill '#fff6' -draw "circle 220,60 250,60" \
  -fill '#1b2a38' -draw "polygon 0,213 80,120 150,170 230,90 320,160 320,213" "${q[@]}" images/sunset_mountainsH.jpg
$IM -size $L gradient:'#cfe8ff'-'#fdf6e3' -fill '#3d6b8c' -draw "rectangle 0,130 320,213" \
  -fill '#5b8aa8' -draw "polygon 0,130 60,95 120,130" -fill '#4a7896' -draw "polygon 90,130 170,80 250,130" \
  -fill '#ffffff88' -draw "rectangle 40,160 140,163" -draw "rectangle 180,180 300,183" "${q[@]}" images/lake_morningH.jpg
$IM -size $P gradient:'#87ceeb'-'#e0f4ff' -fill '#6b7b8c' -draw "rectangle 0,270 213,320" \
  -fill '#ffffff' -draw "polygon 86,270 96,90 118,90 128,270" \
  -fill '#c0392b' -draw "polygon 90,200 125,200 123,170 92,170" -draw "polygon 94,130 121,130 119,105 95,105" \
  -fill '#2c3e50' -draw "rectangle 92,70 122,90" -fill '#f1c40f' -draw "rectangle 97,75 117,88" "${q[@]}" images/lighthouse.jpg
$IM -size $P gradient:'#d8f3dc'-'#1b4332' -fill '#2d6a4f' \
  -draw "polygon 20,250 50,120 80,250" -draw "polygon 130,260 165,100 200,260" \
  -fill '#40916c' -draw "polygon 60,280 100,140 140,280" -fill '#b08968' -draw "polygon 95,320 118,320 110,240 104,240" "${q[@]}" images/forest_path.jpg
$IM -size $L -seed 7 plasma:'#ff7b00'-'#9d0208' -blur 0x4 -fill '#3a0ca355' -draw "rectangle 0,190 320,213" "${q[@]}" images/紅葉H.jpg
$IM -size $L gradient:'#0b132b'-'#3a506b' -fill '#1c2541' \
  -draw "rectangle 20,90 70,213" -draw "rectangle 85,50 135,213" -draw "rectangle 150,110 200,213" -draw "rectangle 215,70 270,213" -draw "rectangle 280,120 320,213" \
  -fill '#ffd166' -draw "rectangle 30,100 36,106" -draw "rectangle 95,60 101,66" -draw "rectangle 110,90 116,96" \
  -draw "rectangle 160,125 166,131" -draw "rectangle 230,85 236,91" -draw "rectangle 250,120 256,126" -draw "rectangle 290,135 296,141" \
  -fill '#f8f9fa' -draw "circle 270,30 276,30" "${q[@]}" images/night_cityH.jpg
$IM -size $P gradient:'#495057'-'#212529' -fill '#dee2e6' -draw "polygon 85,0 130,0 140,320 75,320" \
  -fill '#74c0fc' -draw "rectangle 0,285 213,320" -fill '#ffffff' -draw "ellipse 107,288 60,10 0,360" "${q[@]}" images/waterfall.jpg
$IM -size $L gradient:'#a9def9'-'#e4f9f5' -fill '#80b918' -draw "rectangle 0,110 320,140" \
  -fill '#55a630' -draw "rectangle 0,140 320,165" -fill '#2b9348' -draw "rectangle 0,165 320,190" \
  -fill '#007f5f' -draw "rectangle 0,190 320,213" -fill '#fff3b0' -draw "circle 60,45 78,45" "${q[@]}" images/fieldsH.jpg
$IM -size $P gradient:'#fbc4ab'-'#8e9aaf' -fill '#4a4e69' -draw "rectangle 70,60 143,320" \
  -fill '#22223b' -draw "polygon 70,60 107,15 143,60" -fill '#f2e9e4' \
  -draw "rectangle 80,80 90,95" -draw "rectangle 100,80 110,95" -draw "rectangle 120,80 130,95" \
  -draw "rectangle 80,120 90,135" -draw "rectangle 120,160 130,175" -draw "rectangle 100,200 110,215" "${q[@]}" images/tower.jpg
$IM -size $L gradient:'#48cae4'-'#caf0f8' -fill '#0077b6' -draw "rectangle 0,100 320,150" \
  -fill '#f4d58d' -draw "polygon 0,150 320,130 320,213 0,213" -fill '#ffffff' -draw "rectangle 0,148 320,151" "${q[@]}" images/beachH.jpg
$IM -size $P gradient:'#1d3557'-'#a8dadc' -fill '#f1faee' -draw "polygon 0,320 106,70 213,320" \
  -fill '#457b9d' -draw "polygon 106,70 140,150 120,140 100,160 80,130" "${q[@]}" images/snow_peak.jpg
$IM -size $P -seed 11 plasma:'#ffafcc'-'#cdb4db' -blur 0x5 -fill '#ff4d6d' \
  -draw "circle 60,90 78,90" -draw "circle 150,150 170,150" -draw "circle 90,230 110,230" \
  -fill '#ffd60a' -draw "circle 60,90 66,90" -draw "circle 150,150 157,150" -draw "circle 90,230 97,230" "${q[@]}" images/flowers.jpg

side=$(tr -d '\r\n ' < "tt1-デフォルト/thumbnail-size.txt")
half=$((side / 2))
mkdir -p thumbnails-small
for f in images/*.jpg; do
  name=${f#images/}
  $IM "$f" -resize "${side}x${side}" -strip -quality 80 "thumbnails/$name.jpg"
  $IM "$f" -resize "${half}x${half}" -strip -quality 80 "thumbnails-small/$name.jpg"
done

# The screen-size copies the picture pages show: pictures this small are their own size in both.
for dir in screen-1280 screen-2560; do
  mkdir -p "$dir"
  for f in images/*.jpg; do
    $IM "$f" -strip -interlace JPEG -quality 82 "$dir/${f#images/}"
  done
done
