#!/usr/bin/env bash
# Builds the standard-library layers (image core, engine) with ASan and UBSan and runs their tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize"
source "$root/scripts/common.sh"
vx_build "$root" "$build" all -DCMAKE_BUILD_TYPE=Debug -DVERBALUX_SANITIZE=ON \
  -DVERBALUX_CORE_ONLY=ON -DVERBALUX_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 900
