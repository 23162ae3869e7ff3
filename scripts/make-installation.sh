#!/usr/bin/env bash
# Makes the default installation from a built tree:
#   <target>/media    the media root (pictures, cursors, sounds, Tisk.dll)   CD= of TARVENA.INI
#   <target>/install  the installation folder (question files, results,
#                     geotarv.exe, the patch installer Oprava.exe)           HD= of TARVENA.INI
# and writes TARVENA.INI into the system folder when there is none there.
# Usage: scripts/make-installation.sh [target]
#   target defaults to $XDG_DATA_HOME/tarvena (~/.local/share/tarvena); BUILD_DIR to build.
# Generation is incremental: a second run only checks what is there. Result
# tables and the result log of an existing installation are never overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

# The same rule as the program: a relative XDG folder counts as unset.
absolute_or() { case "${1:-}" in /*) printf '%s' "$1" ;; *) printf '%s' "$2" ;; esac; }
DATA_HOME=$(absolute_or "${XDG_DATA_HOME:-}" "$HOME/.local/share")
CONFIG_HOME=$(absolute_or "${XDG_CONFIG_HOME:-}" "$HOME/.config")
TARGET=${1:-$DATA_HOME/tarvena}
TARGET=$(mkdir -p "$TARGET" && cd "$TARGET" && pwd)
MEDIA=$TARGET/media
INSTALL=$TARGET/install

TOOL=$BUILD_DIR/tools/tarvena-content/tarvena-content
if [ ! -x "$TOOL" ]; then
  echo "make-installation: building the content tool"
  cmake --build "$BUILD_DIR" --target tarvena-content
fi
# Picture tasks: maps drawn from public map data by a Node script whose
# packages are pinned in its lock file. Both steps are skipped when nothing
# they depend on changed.
MAPS_SRC=tools/tarvena-content/maps
MAPS_OUT=$BUILD_DIR/maps
MAPS_ARGS=()
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  if ! cmp -s "$MAPS_SRC/package-lock.json" "$MAPS_SRC/node_modules/.installed-lock.json"; then
    echo "make-installation: installing the map packages (npm ci)"
    (cd "$MAPS_SRC" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$MAPS_SRC/package-lock.json" "$MAPS_SRC/node_modules/.installed-lock.json"
  fi
  STAMP=$( (cat "$MAPS_SRC/package-lock.json" "$MAPS_SRC"/*.mjs; node --version) | sha256sum | cut -d' ' -f1)
  if [ "$(cat "$MAPS_OUT/.stamp" 2>/dev/null)" != "$STAMP" ]; then
    echo "make-installation: drawing the maps (a minute or two)"
    rm -rf "$MAPS_OUT.new"
    node "$MAPS_SRC/generate.mjs" "$MAPS_OUT.new"
    rm -rf "$MAPS_OUT"
    mv "$MAPS_OUT.new" "$MAPS_OUT"
    echo "$STAMP" > "$MAPS_OUT/.stamp"
    echo "make-installation: contact sheets of the maps are in $MAPS_OUT/contact"
  else
    echo "make-installation: the maps are up to date"
  fi
  MAPS_ARGS=(--maps "$MAPS_OUT")
else
  echo "make-installation: node and npm are missing (scripts/install-deps.sh installs them);"
  echo "  every topic gets only the coordinate-grid picture task"
fi

echo "make-installation: generating the installation in $TARGET"
"$TOOL" --media "$MEDIA" --install "$INSTALL" --content content "${MAPS_ARGS[@]}"

# Copies a built file unless the copy is already the same.
place() {
  local from=$1 to=$2 what=$3
  if [ -f "$to" ] && cmp -s "$from" "$to"; then
    echo "make-installation: $what is up to date"
  else
    install -m 755 "$from" "$to"
    echo "make-installation: $what copied to $to"
  fi
}

# Only the real print library is installed (built under src/tisk, never the
# recording stand-in the tests build under tisk-test/).
TISK=$BUILD_DIR/src/tisk/Tisk.dll
if [ ! -f "$TISK" ] && [ -f "$BUILD_DIR/build.ninja" ]; then
  echo "make-installation: building the print library"
  cmake --build "$BUILD_DIR" --target tisk
fi
if [ -f "$TISK" ]; then
  place "$TISK" "$MEDIA/Tisk.dll" "the print library"
else
  echo "make-installation: the print library Tisk.dll is not built yet; printing will report it missing"
fi

PROGRAM=$BUILD_DIR/src/app/geotarv
if [ -x "$PROGRAM" ]; then
  place "$PROGRAM" "$INSTALL/geotarv.exe" "the quiz"
else
  echo "make-installation: the quiz program ($PROGRAM) is not built yet"
fi

# The patch installer, which carries the quiz built in the same tree.
INSTALLER=$BUILD_DIR/src/installer/Oprava
if [ -x "$INSTALLER" ]; then
  place "$INSTALLER" "$INSTALL/Oprava.exe" "the patch installer"
else
  echo "make-installation: the patch installer ($INSTALLER) is not built yet"
fi

# TARVENA.INI: CD and HD are plain prefixes, so both end in '/'.
INI_DIR=$CONFIG_HOME/tarvena
INI=$INI_DIR/TARVENA.INI
ini_value() {  # section ZEM, key $1, letter case ignored as the profile reader does
  awk -v key="$1" '
    { sub(/\r$/, ""); line = $0; gsub(/^[ \t]+|[ \t]+$/, "", line) }
    line ~ /^\[/ { insec = (toupper(line) == "[ZEM]"); next }
    insec {
      eq = index(line, "="); if (eq == 0) next
      k = substr(line, 1, eq - 1); gsub(/[ \t]+$/, "", k)
      if (toupper(k) == toupper(key)) { v = substr(line, eq + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit }
    }' "$INI" | iconv -f CP1250 -t UTF-8
}
if [ -f "$INI" ]; then
  CD=$(ini_value CD); HD=$(ini_value HD)
  if [ "$CD" = "$MEDIA/" ] && [ "$HD" = "$INSTALL/" ]; then
    echo "make-installation: $INI already points to this installation"
  else
    echo "make-installation: $INI points elsewhere (CD=$CD, HD=$HD); it is left unchanged,"
    echo "  so the quiz uses that installation. To use this one, set CD=$MEDIA/ and HD=$INSTALL/ there."
  fi
else
  mkdir -p "$INI_DIR"
  if ! printf '[ZEM]\r\nCD=%s/\r\nHD=%s/\r\n' "$MEDIA" "$INSTALL" | iconv -f UTF-8 -t CP1250 > "$INI.tmp"; then
    rm -f "$INI.tmp"
    echo "make-installation: the folder names cannot be written in code page 1250; choose another target" >&2
    exit 1
  fi
  mv "$INI.tmp" "$INI"
  echo "make-installation: wrote $INI (CD=$MEDIA/, HD=$INSTALL/)"
fi
