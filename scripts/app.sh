#!/usr/bin/env bash
# The desktop application: installs what is missing, builds and starts `verbalux` with the
# given arguments (photos to open, e.g. `bash scripts/app.sh ~/Pictures/photo.jpg`).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${VERBALUX_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target verbalux
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "app.sh: no screen (DISPLAY or WAYLAND_DISPLAY is unset); start it from a desktop session" >&2
  exit 1
fi
exec "$build/bin/verbalux" "$@"
