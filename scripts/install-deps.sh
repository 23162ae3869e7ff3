#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: packages already present are left alone; apt-get update runs
# only when something is missing.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  # the format check of the test command
  clang-format
  # the checked builds of the test command: clang with its sanitizer and
  # libFuzzer runtimes, and llvm-symbolizer for readable sanitizer reports
  clang libclang-rt-dev llvm
  # programs
  libsdl2-dev libsdl2-ttf-dev libjpeg-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libpng-dev
  # the installer's checksum of the program it carries
  zlib1g-dev
  # content tool and printing
  libcairo2-dev libpango1.0-dev libcups2-dev librsvg2-dev
  # spelling of the question sources: the hunspell library and Debian's Czech dictionary
  libhunspell-dev hunspell-cs hunspell
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick
  # the Xvfb harness binds keys for typing through Xlib (also a dependency of libsdl2-dev)
  libx11-dev
  # the print library: the documents folder and the desktop's viewer; its tests
  # print through a private print server to a PDF queue and read the PDFs back
  xdg-user-dirs xdg-utils
  cups printer-driver-cups-pdf poppler-utils
  # the Windows build: mingw-w64 (GCC with POSIX threads), what its libraries
  # are built with from Debian's sources, GoogleTest's source, wine for its
  # tests, NSIS for its installer
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev nasm dpkg-dev
  googletest wine wine64 nsis
  # the desktop entries and AppStream metainfo of the package are checked by their validators
  desktop-file-utils appstream
  # the teacher's overview is checked in a real browser
  chromium
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: not root and no sudo; cannot install packages" >&2; exit 1
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The picture tasks' maps are made at build time by a Node script; a Node that
# came from elsewhere (with its own npm) is fine.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
