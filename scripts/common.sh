# Shared by the scripts: source it after setting `root` to the repository's top folder.

# vx_build SOURCE BUILD TARGET [CMAKE_ARGS...]: configures SOURCE into BUILD with Ninja (quietly;
# the arguments go to cmake) and builds TARGET ("all" for everything) on every core, or on
# VERBALUX_JOBS of them.
vx_build() {
  local source="$1" build="$2" target="$3"
  shift 3
  cmake -S "$source" -B "$build" -G Ninja "$@" >/dev/null
  cmake --build "$build" --parallel "${VERBALUX_JOBS:-$(nproc)}" --target "$target"
}
