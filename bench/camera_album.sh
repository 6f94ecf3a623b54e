# Sourced by the album benchmarks: camera-like pictures, and an album of them for this program.
# Needs ImageMagick's convert.

IM=convert
[ -x /usr/bin/convert-im6.q16 ] && IM=/usr/bin/convert-im6.q16
command -v "$IM" >/dev/null || { echo "ImageMagick's convert is needed to draw the pictures" >&2; exit 1; }

# draw_camera_pictures FOLDER COUNT SIZE: COUNT JPEGs IMG_0001.jpg … of SIZE (6000x4000) in
# FOLDER. Four distinct pictures with camera-like detail (noise compresses like a photograph),
# the rest copies of them under other names, so that drawing them costs seconds, not minutes.
draw_camera_pictures() {
  local folder=$1 count=$2 size=$3 k i
  echo "drawing $count pictures of $size in $folder ..."
  mkdir -p "$folder"
  for k in 0 1 2 3; do
    "$IM" -size "$size" -seed $((k + 1)) plasma:fractal -attenuate 0.4 +noise Gaussian \
      -quality 92 "$folder/base$k.jpg"
  done
  for ((i = 1; i <= count; i++)); do
    cp "$folder/base$((i % 4)).jpg" "$(printf '%s/IMG_%04d.jpg' "$folder" "$i")"
  done
  rm "$folder"/base*.jpg
}

# fresh_album APP PICTURES HEADER TEMPLATE_FOLDER: the application folder APP made anew with the
# template folder, the pictures of PICTURES (hard links) in APP/album/images, and the project
# APP/album/html/HEADER.frn listing them with a comment each, three to a row (UTF-8 with its
# mark, which the reader takes).
fresh_album() {
  local app=$1 pictures=$2 header=$3 template=$4 i=0 f
  rm -rf "$app"
  mkdir -p "$app/album/html" "$app/album/images" "$app/album/thumbnails"
  cp -r "$template" "$app/"
  cp -l "$pictures"/*.jpg "$app/album/images/"
  {
    printf '\xef\xbb\xbf'
    printf '%s\r\n' "freeB=" "freeA=" "FileHeader=$header" "FilePath=$app/album/html" "Top=0" \
      "Left=0" "Width=12000" "Height=8000" "BGC=#f6f5f2" "TxtC=#222222" \
      "TemplatePath=$(basename "$template")" "ThumbnailCount=3" "PartsLocation=" "ReturnURL=" \
      "SaveFlag=0" "--filelist"
    for f in "$pictures"/*.jpg; do
      i=$((i + 1))
      printf '%s/写真 %d\r\n' "$(basename "$f")" "$i"
    done
    printf '%s\r\n' "--filelistend" "HVCheck=name" "Refresh=0"
  } >"$app/album/html/$header.frn"
}
