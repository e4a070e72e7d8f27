# Sourced by the benchmark scripts. make_bench_photos ROOT: makes the photographs of the show and
# key benchmarks (six 24-megapixel JPEGs and one of 50 megapixels, drawn by ImageMagick, kept
# between runs in ROOT/build/bench-photos) and their list ImgSlst1.lst, and prints the folder.
make_bench_photos() {
  local photos=$1/build/bench-photos i round name
  mkdir -p "$photos"
  for i in 1 2 3 4 5 6; do bench_photo "$photos" "photo24mp-$i" 6000 4000 "$i"; done
  bench_photo "$photos" photo50mp 8660 5774 7
  # 21 entries in turn: every photograph three times, the 50-megapixel one among them.
  local list=$photos/ImgSlst1.lst
  : >"$list"
  for round in 1 2 3; do
    for name in photo24mp-1 photo24mp-2 photo50mp photo24mp-3 photo24mp-4 photo24mp-5 photo24mp-6; do
      printf 'Z:%s\r\n' "$(echo "$photos/$name.jpg" | sed 's#/#\\#g')" >>"$list"
    done
  done
  echo "$photos"
}

# bench_photo FOLDER NAME WIDTH HEIGHT SEED: smooth colour fields with fine detail, like a photograph.
bench_photo() {
  local file=$1/$2.jpg
  [ -f "$file" ] && return 0
  convert -size "$(($3 / 8))x$(($4 / 8))" -seed "$5" plasma:fractal -resize "$3x$4!" \
    -seed "$5" -attenuate 0.4 +noise Gaussian -quality 90 "$file"
}
