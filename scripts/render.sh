#!/usr/bin/env bash
# The main job: installs what is missing, builds the renderer and turns the default photo into
# a word mosaic JPEG. Arguments go to verbalux-render (see verbalux-render --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
source "$root/scripts/common.sh"
build="${VERBALUX_BUILD_DIR:-$root/build}"
vx_build "$root" "$build" verbalux-render -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$root/out"
if [ "$#" -eq 0 ]; then
  set -- --force -o "$root/out/verbalux.jpg"
fi
"$build/tools/verbalux-render/verbalux-render" "$@"
