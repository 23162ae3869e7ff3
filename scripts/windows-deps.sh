#!/usr/bin/env bash
# Builds the libraries the Windows programs need (SDL2, SDL2_ttf with FreeType,
# libjpeg-turbo, libpng) for mingw-w64 from Debian's own source packages, at
# pinned versions, into a prefix outside the repository:
#   ${TARVENA_MINGW_PREFIX:-${XDG_CACHE_HOME:-~/.cache}/tarvena/mingw}
# A prefix built from the same pins is kept and the script ends at once. zlib
# is Debian's libz-mingw-w64-dev. The machine's own apt setup is not touched:
# the source index is fetched with a private apt configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

# Pinned source versions. A version the archive no longer serves fails the
# fetch with apt's message; pick the one `apt-cache showsrc` then offers.
PINS=(
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libjpeg-turbo=1:2.1.5-2"
  "libpng1.6=1.6.39-2+deb12u5"
)
TRIPLE=x86_64-w64-mingw32
CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/tarvena
PREFIX=${TARVENA_MINGW_PREFIX:-$CACHE/mingw}
STAMP="$PREFIX/.pins"
WANTED="$(printf '%s\n' "${PINS[@]}" "$(sha256sum "$0" | cut -c1-64)")"

if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$WANTED" ]; then
  echo "windows-deps: libraries already built in $PREFIX"
  exit 0
fi

for tool in $TRIPLE-gcc-posix $TRIPLE-g++-posix nasm dpkg-source cmake ninja; do
  command -v "$tool" >/dev/null || { echo "windows-deps: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
[ -f /usr/$TRIPLE/lib/libz.a ] || { echo "windows-deps: libz-mingw-w64-dev is missing" >&2; exit 1; }

JOBS=${JOBS:-$(nproc)}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarvena-mingw.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
start=$(date +%s)

# A private apt: its own source list (deb-src only), lists and cache.
APTDIR=$CACHE/apt
mkdir -p "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial" "$APTDIR/parts"
cat > "$APTDIR/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
APT=(-o "Dir::Etc::SourceList=$APTDIR/sources.list" -o "Dir::Etc::SourceParts=$APTDIR/parts"
     -o "Dir::State::Lists=$APTDIR/lists" -o "Dir::Cache=$APTDIR/cache"
     -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
echo "windows-deps: fetching the source index"
apt-get "${APT[@]}" -qq update
SRC=$CACHE/sources
mkdir -p "$SRC"
(cd "$SRC" && apt-get "${APT[@]}" -qq source --download-only "${PINS[@]}")

# Unpacks a source package with Debian's patches applied; prints its folder.
unpack() {
  local name=$1 version=${2#*:}
  local dsc="$SRC/${name}_${version}.dsc"
  dpkg-source --no-check -x "$dsc" "$WORK/$name" >/dev/null
  echo "$WORK/$name"
}

rm -rf "$PREFIX"
mkdir -p "$PREFIX"
CMAKE_COMMON=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake"
              -DTARVENA_MINGW_PREFIX="$PREFIX" -DCMAKE_INSTALL_PREFIX="$PREFIX"
              -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_C_FLAGS="-O2" -Wno-dev)
ZLIB=(-DZLIB_LIBRARY=/usr/$TRIPLE/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$TRIPLE/include)

build() { # name, source folder, cmake options...
  local name=$1 dir=$2
  shift 2
  echo "windows-deps: building $name"
  cmake -S "$dir" -B "$WORK/build-$name" "${CMAKE_COMMON[@]}" "$@" > "$WORK/$name.log" 2>&1 &&
    cmake --build "$WORK/build-$name" -j "$JOBS" >> "$WORK/$name.log" 2>&1 &&
    cmake --install "$WORK/build-$name" >> "$WORK/$name.log" 2>&1 ||
    { tail -40 "$WORK/$name.log" >&2; echo "windows-deps: $name failed" >&2; exit 1; }
}

version_of() { local pin; for pin in "${PINS[@]}"; do [ "${pin%%=*}" = "$1" ] && echo "${pin#*=}"; done; }

build libjpeg-turbo "$(unpack libjpeg-turbo "$(version_of libjpeg-turbo)")" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DCMAKE_ASM_NASM_COMPILER=nasm
build libpng "$(unpack libpng1.6 "$(version_of libpng1.6)")" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${ZLIB[@]}"
build freetype "$(unpack freetype "$(version_of freetype)")" \
  -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${ZLIB[@]}"
build SDL2 "$(unpack libsdl2 "$(version_of libsdl2)")" \
  -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
# The font engine goes inside SDL2_ttf.dll with FreeType and zlib.
build SDL2_ttf "$(unpack libsdl2-ttf "$(version_of libsdl2-ttf)")" \
  -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" \
  -DCMAKE_SHARED_LINKER_FLAGS="/usr/$TRIPLE/lib/libz.a -static-libgcc"

echo "$WANTED" > "$STAMP"
echo "windows-deps: done in $(( $(date +%s) - start )) s, prefix $PREFIX"
