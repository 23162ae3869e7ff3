#!/usr/bin/env bash
# Installs what is needed, builds, makes the default installation in
# $XDG_DATA_HOME/tarvena (~/.local/share/tarvena) and starts the quiz.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh geotarv Oprava tisk tarvena-content   # the quiz, its installer and print library; tests build with scripts/test.sh
scripts/make-installation.sh

case "${XDG_DATA_HOME:-}" in /*) DATA_HOME=$XDG_DATA_HOME ;; *) DATA_HOME=$HOME/.local/share ;; esac
PROGRAM=$DATA_HOME/tarvena/install/geotarv.exe
if [ ! -x "$PROGRAM" ]; then
  echo "run: the quiz program is not there yet (it is not built in this tree); the installation is ready."
  exit 0
fi
# The quiz needs a display for its window; without one it would only say so.
usable_display() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    case "$WAYLAND_DISPLAY" in /*) socket=$WAYLAND_DISPLAY ;; *) socket=${XDG_RUNTIME_DIR:-}/$WAYLAND_DISPLAY ;; esac
    [ -S "$socket" ] && return 0
  fi
  [ -n "${DISPLAY:-}" ] || return 1
  # xdpyinfo (x11-utils, installed with the rest) tells whether the X server answers.
  if command -v xdpyinfo >/dev/null 2>&1; then xdpyinfo >/dev/null 2>&1; else return 0; fi
}
if ! usable_display; then
  echo "run: no usable display (DISPLAY='${DISPLAY:-}', WAYLAND_DISPLAY='${WAYLAND_DISPLAY:-}');" >&2
  echo "  start the quiz from a graphical session. The installation is ready." >&2
  exit 1
fi
echo "run: starting $PROGRAM"
exec "$PROGRAM"
