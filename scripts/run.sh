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
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display is set (DISPLAY / WAYLAND_DISPLAY); the quiz needs one to show its window."
fi
echo "run: starting $PROGRAM"
exec "$PROGRAM"
