# Sourced by the scripts/windows-*.sh: where the Windows build and its wine
# live, and how wine is started so that nothing waits on a dialog or a
# lingering service.
TARVENA_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/tarvena
export TARVENA_MINGW_PREFIX=${TARVENA_MINGW_PREFIX:-$TARVENA_CACHE/mingw}
WIN_BUILD_DIR=${WIN_BUILD_DIR:-build-windows}
# A wine prefix of the project's own; no Mono or Gecko installer prompts.
export WINEPREFIX=${WINEPREFIX:-$TARVENA_CACHE/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
# Wine names files on the Unix side in the locale's character set: without a
# UTF-8 locale (a bare machine sets none) a Czech name cannot be created.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *UTF-8* | *utf8* | *UTF8* | *utf-8*) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac

# A persistent wineserver and a prepared prefix before anything runs: without
# them the first program under ctest leaves wine's services holding its pipe.
windows_wine_start() {
  mkdir -p "$WINEPREFIX"
  # It outlives the tests by a minute, then goes; away from the caller's output,
  # which would otherwise stay open. Exits 2 when a server already runs.
  wineserver -p60 </dev/null >/dev/null 2>&1 || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "windows: preparing the wine prefix $WINEPREFIX"
  fi
  DISPLAY= timeout 300 wineboot -i >/dev/null 2>&1 || true
}

windows_wine_stop() {
  wineserver -k 2>/dev/null || true
}
