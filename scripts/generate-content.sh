#!/usr/bin/env bash
# Generates the default installation's files with the content tool: the media
# tree (pictures, cursors, sounds) and the installation folder's files (question
# and task files, grade ranges, empty result tables and log). Used by
# scripts/make-installation.sh and by the build (target tarvena-data).
# Usage: scripts/generate-content.sh TOOL MEDIA_DIR INSTALL_DIR
#   TOOL is the built tarvena-content; MAPS_DIR (default build/maps) holds the drawn maps.
# Incremental: the maps are drawn again only when their sources changed, and the
# tool leaves files that are up to date alone.
set -euo pipefail
[ $# -eq 3 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
TOOL=$(readlink -f "$1") MEDIA=$(realpath -m "$2") INSTALL=$(realpath -m "$3")
MAPS_OUT=$(realpath -m "${MAPS_DIR:-$(dirname "$0")/../build/maps}")
cd "$(dirname "$0")/.."

# Picture tasks: maps drawn from public map data by a Node script whose
# packages are pinned in its lock file. Both steps are skipped when nothing
# they depend on changed.
MAPS_SRC=tools/tarvena-content/maps
MAPS_ARGS=()
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  if ! cmp -s "$MAPS_SRC/package-lock.json" "$MAPS_SRC/node_modules/.installed-lock.json"; then
    echo "generate-content: installing the map packages (npm ci)"
    (cd "$MAPS_SRC" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$MAPS_SRC/package-lock.json" "$MAPS_SRC/node_modules/.installed-lock.json"
  fi
  STAMP=$( (cat "$MAPS_SRC/package-lock.json" "$MAPS_SRC"/*.mjs; node --version) | sha256sum | cut -d' ' -f1)
  if [ "$(cat "$MAPS_OUT/.stamp" 2>/dev/null)" != "$STAMP" ]; then
    echo "generate-content: drawing the maps (a minute or two)"
    rm -rf "$MAPS_OUT.new"
    node "$MAPS_SRC/generate.mjs" "$MAPS_OUT.new"
    rm -rf "$MAPS_OUT"
    mv "$MAPS_OUT.new" "$MAPS_OUT"
    echo "$STAMP" > "$MAPS_OUT/.stamp"
    echo "generate-content: contact sheets of the maps are in $MAPS_OUT/contact"
  else
    echo "generate-content: the maps are up to date"
  fi
  MAPS_ARGS=(--maps "$MAPS_OUT")
else
  echo "generate-content: node and npm are missing (scripts/install-deps.sh installs them);"
  echo "  every topic gets only the coordinate-grid picture task"
fi

echo "generate-content: generating the media in $MEDIA and the installation files in $INSTALL"
"$TOOL" --media "$MEDIA" --install "$INSTALL" --content content "${MAPS_ARGS[@]}"
