#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a bounded time, starting from the seed corpus in fuzz/corpus/<target>/: the preset
# string reader, the base64 codec, photo loading and the engine. Fails on any crash, leak,
# sanitizer report or broken invariant. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"

source "$root/scripts/common.sh"
vx_build "$root/fuzz" "$build" all -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
for target in preset_string_fuzzer base64_fuzzer photo_load_fuzzer engine_fuzzer; do
  name="${target%_fuzzer}"
  work="$build/corpus/$name"  # new inputs land here, never in the repository
  mkdir -p "$work"
  dict=()
  if [ -f "$root/fuzz/$name.dict" ]; then dict=(-dict="$root/fuzz/$name.dict"); fi
  echo "fuzzing $name for ${seconds}s"
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$name-" -print_final_stats=1 "${dict[@]}" \
    "$work" "$root/fuzz/corpus/$name" 2>"$build/$name.log" || {
    tail -n 60 "$build/$name.log"
    echo "fuzz: $name failed; the input is in $build/$name-*" >&2
    exit 1
  }
  grep -E "^(stat::number_of_executed_units|Done)" "$build/$name.log" || true
done
