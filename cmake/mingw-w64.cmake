# Cross-building the Windows programs with Debian's mingw-w64 (the -posix
# compilers, for std::thread). Libraries come from Debian's mingw packages and
# from the prefix that scripts/windows-deps.sh builds.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARVENA_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TARVENA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVENA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVENA_MINGW_TRIPLE}-windres)

if(NOT TARVENA_MINGW_PREFIX)
  if(DEFINED ENV{TARVENA_MINGW_PREFIX})
    set(TARVENA_MINGW_PREFIX $ENV{TARVENA_MINGW_PREFIX})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TARVENA_MINGW_PREFIX $ENV{XDG_CACHE_HOME}/tarvena/mingw)
  else()
    set(TARVENA_MINGW_PREFIX $ENV{HOME}/.cache/tarvena/mingw)
  endif()
endif()
set(TARVENA_MINGW_PREFIX ${TARVENA_MINGW_PREFIX} CACHE PATH "Libraries built for mingw-w64")
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVENA_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${TARVENA_MINGW_TRIPLE} ${TARVENA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the cross libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${TARVENA_MINGW_PREFIX}/lib/pkgconfig:/usr/${TARVENA_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Tests run under wine, in the project's own prefix (scripts/windows-env.sh
# prepares it and starts a persistent wineserver), quietly and without the
# Mono or Gecko installers.
find_program(TARVENA_WINE NAMES wine wine64)
if(TARVENA_WINE)
  if(DEFINED ENV{WINEPREFIX})
    set(TARVENA_WINEPREFIX $ENV{WINEPREFIX})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TARVENA_WINEPREFIX $ENV{XDG_CACHE_HOME}/tarvena/wine)
  else()
    set(TARVENA_WINEPREFIX $ENV{HOME}/.cache/tarvena/wine)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${TARVENA_WINEPREFIX} WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml= WINEARCH=win64 ${TARVENA_WINE})
endif()

# zlib goes into the programs (Debian's libz-mingw-w64-dev also has a DLL).
set(ZLIB_LIBRARY /usr/${TARVENA_MINGW_TRIPLE}/lib/libz.a CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR /usr/${TARVENA_MINGW_TRIPLE}/include CACHE PATH "")
