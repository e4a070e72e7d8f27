#!/usr/bin/env bash
# Runs one fuzz target with libFuzzer for a number of seconds, starting from its saved corpus,
# then merges what it found into that corpus (only inputs that add coverage are kept).
#   tools/fuzz.sh TARGET SECONDS [extra libFuzzer flags...]
#   tools/fuzz.sh TARGET minimize    (no fuzzing: shrink the saved corpus to the smallest set of
#                                     inputs that keeps its coverage, so the replay test stays quick)
# TARGET is a name of tests/fuzz/fuzz_<name>.cpp without the prefix: ini, list_file,
# png_header, gif_header, bmp_header, bmp_reader, dialog_model, effect_geometry, exif_orientation,
# icc_profile, colour_tag, photo_facts, jpeg_loader (libjpeg-turbo's C code is instrumented too).
# The clang build lives in build/fuzz, with AddressSanitizer and UndefinedBehaviorSanitizer.
# GLIMM_FUZZ_SANITIZERS=undefined builds without AddressSanitizer into build/fuzz-undefined: about
# a third more executions for the slow dialog model, container indexes still checked.
# A finding is left as crash-*/leak-*/timeout-* in
# build/fuzz/findings/TARGET; fix it, then copy the file into the corpus folder so the replay
# test keeps it fixed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer flags...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
sanitizers=${GLIMM_FUZZ_SANITIZERS:-address,undefined}
build=build/fuzz
[ "$sanitizers" = "address,undefined" ] || build=build/fuzz-${sanitizers//,/-}
corpus=tests/fuzz/corpus/$target
[ -f "tests/fuzz/fuzz_$target.cpp" ] || { echo "no fuzz target $target" >&2; exit 2; }

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMM_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DGLIMM_FUZZ_SANITIZERS="$sanitizers" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,$sanitizers -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS" \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,$sanitizers -fno-sanitize-recover=all" \
    >/dev/null
fi
cmake --build "$build" -j2 --target "fuzz_$target" >/dev/null

mkdir -p "$corpus" "$build/work/$target" "$build/findings/$target"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
program=$PWD/$build/tests/fuzz/fuzz_$target
if [ "$seconds" = "minimize" ]; then
  # A merge into an empty folder keeps, input by input from the smallest, only those that reach
  # an edge no input kept before reached (edges, not hit counts: -use_counters=0); the result
  # replaces the saved corpus.
  kept=$build/minimized/$target
  rm -rf "$kept" && mkdir -p "$kept"
  before=$(find "$corpus" -type f | wc -l)
  "$program" -merge=1 -use_counters=0 -rss_limit_mb=4096 -timeout=20 "$kept" "$corpus" >"$build/work/$target.minimize.log" 2>&1
  [ -n "$(ls -A "$kept")" ] || { echo "minimize of $target kept nothing; corpus left as it is" >&2; exit 1; }
  find "$corpus" -type f -delete
  cp "$kept"/* "$corpus"/
  echo "corpus $corpus: $before -> $(find "$corpus" -type f | wc -l) files"
  exit 0
fi
status=0
# New inputs go to the work folder; the saved corpus is only read.
(cd "$build/findings/$target" && "$program" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096 \
  -timeout=20 "$@" "$OLDPWD/$build/work/$target" "$OLDPWD/$corpus") 2>"$build/work/$target.log" || status=$?
grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|ERROR|invariant broken|runtime error" \
  "$build/work/$target.log" | head -20
# Keep only the inputs that add coverage to the saved corpus.
"$program" -merge=1 "$corpus" "$build/work/$target" >/dev/null 2>&1 || true
echo "corpus $corpus: $(find "$corpus" -type f | wc -l) files; findings: $(find "$build/findings/$target" -type f | wc -l)"
exit $status
