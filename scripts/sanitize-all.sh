#!/usr/bin/env bash
# Builds everything (Qt layers included) with ASan and UBSan, runs all tests, then renders the
# sample photos and some damaged files with the command-line tool. Stops at the first report.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize-all"
# The sample photos, where the build finds them too.
photos="${VERBALUX_PHOTOS:-$root/../shared/photos}"
source "$root/scripts/common.sh"
vx_build "$root" "$build" all -DCMAKE_BUILD_TYPE=Debug -DVERBALUX_SANITIZE=ON -DVERBALUX_BENCH=OFF

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 900

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export VERBALUX_HOME="$work/home"
mkdir -p "$work/out" "$work/bad"
tool="$build/tools/verbalux-render/verbalux-render"

# Damaged inputs must be refused cleanly, never crash or trip a sanitizer.
first="$(ls "$photos"/*.jpg 2>/dev/null | head -n 1 || true)"
: >"$work/bad/empty.jpg"
echo "not a picture" >"$work/bad/text.jpg"
[ -n "$first" ] && head -c 20000 "$first" >"$work/bad/truncated.jpg"

failed=0
# Runs the tool; a sanitizer report fails the run, an ordinary refusal (exit 1) does not.
render() {
  local log="$work/log.$1"
  shift
  "$tool" --seed 12345 -f "$@" >"$log" 2>&1 || true
  if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error" "$log"; then
    echo "sanitizer report from: $*" >&2
    cat "$log" >&2
    failed=1
  fi
}

shopt -s nullglob
n=0
for photo in "$photos"/*.jpg "$photos"/*.png; do
  b="$(basename "$photo")"
  for preset in 0 1 2 3 4 5 6 7; do
    render "$b-$preset" --preset "$preset" -o "$work/out/$b-$preset.jpg" "$photo" &
  done
  render "$b-c0" --custom 0 -o "$work/out/$b-c0.png" "$photo" &
  render "$b-preview" --preview -o "$work/out/$b-preview.jpg" "$photo" &
  render "$b-cropped" --cropped-original -o "$work/out/$b-cropped.jpg" "$photo" &
  wait
  n=$((n + 1))
done
for bad in "$work"/bad/*; do render "bad-$(basename "$bad")" -o "$work/out/bad.jpg" "$bad"; done
mkdir -p "$work/out/batch"
render batch -j 3 -o "$work/out/batch" "$photos"/*.jpg "$photos"/*.png "$work"/bad/*
# Reports from background renders are seen by grepping all logs once more.
if grep -lqE "ERROR: (Address|Leak)Sanitizer|runtime error" "$work"/log.*; then failed=1; fi
[ "$failed" = 0 ] || exit 1
echo "sanitized tests and renders of $n photos clean"
