#!/usr/bin/env bash
# Puts every font of Resources/fonts.tsv into the fonts folder the application loads them from:
# $VERBALUX_FONTS_DIR, else /usr/local/share/verbalux-fonts for root and
# ${XDG_DATA_HOME:-~/.local/share}/verbalux-fonts for anyone else.
# Debian fonts come from the packages of fonts.apt; the others from their npm packages, whose
# tarballs are fetched with `npm pack`. Idempotent: a font already in place is left alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
manifest="$root/Resources/fonts.tsv"

if [ -n "${VERBALUX_FONTS_DIR:-}" ]; then
  dest="$VERBALUX_FONTS_DIR"
elif [ "$(id -u)" -eq 0 ]; then
  dest=/usr/local/share/verbalux-fonts
else
  dest="${XDG_DATA_HOME:-$HOME/.local/share}/verbalux-fonts"
fi
mkdir -p "$dest"

# Rows whose file is not in place yet: name, file, source, path.
missing="$(grep -v '^#' "$manifest" | tail -n +2 | while IFS=$'\t' read -r name file source path licence; do
  [ -s "$dest/$file" ] || printf '%s\t%s\t%s\t%s\n' "$name" "$file" "$source" "$path"
done)"
[ -n "$missing" ] || exit 0

mapfile -t packages < <(cut -f3 <<<"$missing" | sed -n 's/^npm://p' | sort -u)
if ((${#packages[@]})) && ! command -v npm >/dev/null; then
  echo "fonts: installing npm" >&2
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends npm >&2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Where package <scope>/<name>@<version> is unpacked; npm names its tarball
# <scope>-<name>-<version>.tgz.
unpacked() { printf '%s/%s' "$work" "$(tr '/@' '__' <<<"$1")"; }
tarball() {
  local unscoped="${1#@}"
  printf '%s/%s-%s.tgz' "$work" "$(tr '/' '-' <<<"${unscoped%@*}")" "${unscoped##*@}"
}
if ((${#packages[@]})); then
  echo "fonts: fetching ${#packages[@]} npm packages" >&2
  (cd "$work" && npm pack "${packages[@]}" --silent >/dev/null)
  for pkg in "${packages[@]}"; do
    mkdir -p "$(unpacked "$pkg")"
    tar -xzf "$(tarball "$pkg")" -C "$(unpacked "$pkg")"
  done
fi

# Writes through a temporary name so an interrupted run never leaves half a font behind.
place() {  # place <source file> <file name in dest>
  cp "$1" "$dest/.$2.tmp"
  mv -f "$dest/.$2.tmp" "$dest/$2"
}

while IFS=$'\t' read -r name file source path; do
  case "$source" in
    deb:*)
      if [ ! -s "$path" ]; then
        echo "fonts: $path missing; is ${source#deb:} installed (scripts/deps/fonts.apt)?" >&2
        exit 1
      fi
      place "$path" "$file"
      ;;
    npm:*)
      package="$(unpacked "${source#npm:}")/package"
      place "$package/$path" "$file"
      for notice in LICENSE_FONT OFL.txt LICENSE.txt; do
        if [ -f "$package/$notice" ]; then
          place "$package/$notice" "$file.LICENSE"
          break
        fi
      done
      ;;
    *)
      echo "fonts: unknown source '$source' for $name" >&2
      exit 1
      ;;
  esac
  echo "fonts: $name -> $dest/$file" >&2
done <<<"$missing"
