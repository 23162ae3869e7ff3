#!/usr/bin/env bash
# Makes the default installation from a built tree:
#   <target>/media    the media root (pictures, cursors, sounds, Tisk.dll)   CD= of TARVENA.INI
#   <target>/install  the installation folder (question files, results,
#                     geotarv.exe, the patch installer Oprava.exe)           HD= of TARVENA.INI
# and writes TARVENA.INI into the system folder when there is none there
# (the steps for one user are packaging/tarvena-setup.sh, shared with the launcher).
# Usage: scripts/make-installation.sh [target]
#   target defaults to $XDG_DATA_HOME/tarvena (~/.local/share/tarvena); BUILD_DIR to build.
# Generation is incremental: a second run only checks what is there. Result
# tables and the result log of an existing installation are never overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

# The per-user steps are shared with the installed package's launcher.
TARVENA_SETUP_WHO=make-installation
. packaging/tarvena-setup.sh
TARGET=${1:-$(tarvena_data_home)/tarvena}
TARGET=$(mkdir -p "$TARGET" && cd "$TARGET" && pwd)
MEDIA=$TARGET/media
INSTALL=$TARGET/install

TOOL=$BUILD_DIR/tools/tarvena-content/tarvena-content
if [ ! -x "$TOOL" ]; then
  echo "make-installation: building the content tool"
  cmake --build "$BUILD_DIR" --target tarvena-content
fi
# The media are generated straight into the target; the installation folder's
# files into a template in the build folder, which is then copied in the same
# way the installed package's launcher does it (the school's data is kept).
TEMPLATE=$BUILD_DIR/install-template
MAPS_DIR=$BUILD_DIR/maps scripts/generate-content.sh "$TOOL" "$MEDIA" "$TEMPLATE"
tarvena_fill_install "$TEMPLATE" "$INSTALL"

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

tarvena_write_ini "$MEDIA" "$INSTALL"
