#!/usr/bin/env bash
# Configures and builds into build/ (or $VERBALUX_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/common.sh"
vx_build "$root" "${VERBALUX_BUILD_DIR:-$root/build}" all -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
