#!/usr/bin/env bash
# Renders the show over a matrix of settings and prints one line per run: its name and the hash of
# every frame and tick line it wrote. Two builds that show the same thing print the same lines, so
# the output of one build can be compared with another's by diff.
#   render_matrix.sh GLIMMTOOL [JOBS]
# Runs: order (in turn, shuffled table, plain random) x placement (centre, random, fit) x start tone
# (fixed, random) x overlay (below, corner) x preparation (inline, worker) x keys (none, a sequence):
# 140 ticks at 960x540 over pictures of different sizes and kinds, one of them missing.
set -euo pipefail
tool=$(readlink -f "$1")
jobs=${2:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pics=$work/pics
mkdir -p "$pics"
convert -size 800x600 gradient:red-blue "$pics/a.bmp"
convert -seed 3 -size 1600x1200 plasma:fractal "$pics/b.jpg"
convert -size 300x500 gradient:white-black "$pics/c.jpg"
convert -size 200x150 xc:orange -fill blue -draw 'circle 100,75 100,20' "$pics/d.bmp"
convert -size 1200x300 gradient:cyan-magenta "$pics/e.jpg"
touch -d '2021-11-03 09:05:00' "$pics"/*
printf '%s\r\n' "$pics/a.bmp" "$pics/b.jpg" "$pics/missing.jpg" "$pics/c.jpg" "$pics/d.bmp" "$pics/e.jpg" \
  >"$pics/ImgSlst1.lst"

keys='3:right,5:right,9:left,12:pause,20:pause,30:left,31:left'
runs=()
for order in turn table random; do
  for place in 0 1 2; do
    for tone in 2 5; do
      for overlay in 0 3; do
        for prepare in inline worker; do
          for key in none keys; do
            runs+=("$order-p$place-t$tone-o$overlay-$prepare-$key")
          done
        done
      done
    done
  done
done

run_one() {
  local name=$1 tool=$2 pics=$3 work=$4 keys=$5
  IFS=- read -r order place tone overlay prepare key <<<"$name"
  local o=0 tbl=0
  case $order in table) o=1 tbl=1 ;; random) o=1 tbl=0 ;; esac
  local dir=$work/$name
  mkdir -p "$dir"
  printf '[ImgSaver]\r\nWorkFolder=%s/\r\norder=%s\r\nfUseRandTbl=%s\r\npostion=%s\r\nStartImage=%s\r\nfDispFname=1\r\nDispPosistion=%s\r\nfNowTime=0\r\nfDispSize=1\r\njikan=1\r\nspeed=125\r\n' \
    "$pics" "$o" "$tbl" "${place#p}" "${tone#t}" "${overlay#o}" >"$dir/show.ini"
  local args=(render "$dir/show.ini" "$dir/frames" --ticks 140 --seed 7 --size 960x540 --prepare "$prepare")
  [[ $key == keys ]] && args+=(--keys "$keys")
  "$tool" "${args[@]}" >"$dir/ticks.txt" 2>&1 || echo "exit $?" >>"$dir/ticks.txt"
  local hash
  hash=$( (cat "$dir/ticks.txt"; sha256sum "$dir"/frames/*.bmp | sed 's|  .*/|  |') | sha256sum | cut -c1-16)
  echo "$name $hash $(grep -c '^tick ' "$dir/ticks.txt") ticks"
  rm -rf "$dir/frames"
}
export -f run_one
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$tool" "$pics" "$work" "$keys" | sort
