#!/usr/bin/env bash
# The Windows smoke test, under wine on a private Xvfb: the installer runs
# silently into a fresh wine prefix; the quiz starts from the installed folder;
# its title page, topic screen and setup screen are compared pixel for pixel
# with the Linux build's golden pictures (tests/golden); the quit question is
# answered and the quiz must end by itself; a silent uninstall removes the
# programs and keeps the pupils' results. Pictures seen are kept in
# $WIN_BUILD_DIR/smoke. Needs the installer (scripts/windows-installer.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
. scripts/windows-env.sh
SETUP=$ROOT/$WIN_BUILD_DIR/Tarvena-Zemepis-Setup.exe
[ -f "$SETUP" ] || { echo "windows-smoke: no installer; run scripts/windows-installer.sh" >&2; exit 1; }
OUT=$ROOT/$WIN_BUILD_DIR/smoke
rm -rf "$OUT"
mkdir -p "$OUT"
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tarvena-smoke.XXXXXX")
export WINEPREFIX=$SCRATCH/wine
# Wine lists the print server's queues as its printers; none here, whatever
# this machine has set up, so printing takes the same road every time.
export CUPS_SERVER=/nonexistent
XVFB_PID=
QUIZ_PID=
# Everything is cleaned up also when a step fails (a quiz already gone is no
# reason to leave Xvfb behind).
finish() {
  set +e
  [ -n "$QUIZ_PID" ] && kill "$QUIZ_PID" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$SCRATCH"
}
trap finish EXIT
fail() { echo "windows-smoke: FAILED: $*" >&2; exit 1; }
step() { echo "windows-smoke: $*"; }

step "preparing a fresh wine prefix"
windows_wine_start
C=$WINEPREFIX/drive_c

step "installing silently"
timeout 300 wine "$SETUP" /S || fail "the installer ended with $?"
for f in geotarv.exe Oprava.exe SDL2.dll SDL2_ttf.dll fonts/LiberationSans-Regular.ttf \
         Znamky.dat Vysledky.dat 1_a.res 1_a.dat Odinstalovat.exe media/BMP/title.bmp media/Tisk.dll; do
  [ -n "$(find "$C/Tarvena" -ipath "$C/Tarvena/$f" -print -quit)" ] || fail "$f was not installed"
done
INI=$(find "$C/windows" -maxdepth 1 -iname TARVENA.INI -print -quit)
[ -n "$INI" ] || fail "TARVENA.INI was not written to the Windows folder"
tr -d '\r' < "$INI" | grep -qx 'CD=C:\\Tarvena\\media\\' || fail "TARVENA.INI: $(cat "$INI")"
tr -d '\r' < "$INI" | grep -qx 'HD=C:\\Tarvena\\' || fail "TARVENA.INI: $(cat "$INI")"
find "$C" -ipath '*Start Menu*' -iname 'Tarvena Zem*.lnk' | grep -q . || fail "no Start-menu entry"

step "starting the quiz on Xvfb"
for n in $(seq 90 140); do [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NO=$n; break; }; done
Xvfb ":$DISPLAY_NO" -screen 0 640x480x24 -nolisten tcp -noreset >"$OUT/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=:$DISPLAY_NO
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
# The install ran without a display, and wine's desktop process started then
# cannot make windows; a new wine session starts with the display.
windows_wine_stop
wineserver -w 2>/dev/null || true
# In a wine desktop of the screen's size: wine's own idea of a bare X
# server's size is not the screen's, and the quiz fills the size it is told.
# Set in the registry rather than by `explorer /desktop`, which would hide
# the quiz's exit status.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || fail "wine's desktop setting"
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 640x480 /f >/dev/null 2>&1 || fail "wine's desktop size"
(cd "$C/Tarvena" && exec wine 'C:\Tarvena\geotarv.exe') >"$OUT/geotarv.log" 2>&1 &
QUIZ_PID=$!

# Takes the screen into $OUT/NAME.png (cut to the geometry CROP when given)
# and prints how many of its pixels differ from the picture REF.
differs() {
  local name=$1 ref=$2 crop=${3:-}
  import -display "$DISPLAY" -window root "$OUT/$name.png" 2>/dev/null || true
  [ -z "$crop" ] || convert "$OUT/$name.png" -crop "$crop" +repage "$OUT/$name.png" 2>/dev/null || true
  compare -metric AE "$OUT/$name.png" "$ref" null: 2>&1 || true
}
# Waits until the screen matches tests/golden/NAME.png (60 s at most).
matches() {
  local name=$1 differ=
  for _ in $(seq 120); do
    differ=$(differs "$name" "tests/golden/$name.png")
    [ "$differ" = 0 ] && { step "$name: the same as on Linux"; return 0; }
    kill -0 "$QUIZ_PID" 2>/dev/null || fail "the quiz ended before $name (see $OUT/geotarv.log)"
    sleep 0.5
  done
  compare "$OUT/$name.png" "tests/golden/$name.png" "$OUT/$name-diff.png" 2>/dev/null || true
  fail "$name: $differ pixels differ from tests/golden/$name.png (see $OUT)"
}
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; xdotool mousemove 320 470; }

xdotool mousemove 320 470
matches title
click 316 120 # away from the help window: the topic screen
matches topics
click 158 166 # group 1
click 483 180 # its first topic: the setup screen
matches setup
# The print library: a test of five, printed. Wine has no printer, so the
# installed library makes the sheet and says it has nowhere to go (a box
# kept in tests/windows); the quiz must show that, take the answer and stay as
# it was.
click 387 284 # the test
click 155 273 # five examples
sleep 3       # the print button's animation
import -display "$DISPLAY" -window root "$OUT/print-before.png"
click 72 468 # print
for _ in $(seq 60); do
  differ=$(differs print-message "$OUT/print-before.png")
  [ "$differ" != 0 ] && break
  kill -0 "$QUIZ_PID" 2>/dev/null || fail "the quiz ended after the print button (see $OUT/geotarv.log)"
  sleep 0.5
done
[ "$differ" != 0 ] || fail "no message after the print button (see $OUT)"
PRINT_BOX=440x145+100+180
for _ in $(seq 20); do
  differ=$(differs print-box tests/windows/print-no-printer-box.png $PRINT_BOX)
  [ "$differ" = 0 ] && break
  sleep 0.5
done
[ "$differ" = 0 ] || fail "the print message: $differ pixels differ from tests/windows/print-no-printer-box.png (see $OUT)"
xdotool key Return
for _ in $(seq 20); do
  differ=$(differs print-after "$OUT/print-before.png")
  [ "$differ" = 0 ] && break
  sleep 0.5
done
[ "$differ" = 0 ] || fail "the setup screen is not as before printing (see $OUT)"
step "the print button: the library's message, then the setup screen as it was"
click 591 42 # back to the topics
click 591 42 # the end button: the quit question
# The question and its buttons as on Linux (the title bar and corners show what
# lies behind, which differs from the golden picture).
BOX=330x120+155+192
convert tests/golden/box-quit-question.png -crop $BOX +repage "$OUT/quit-box-linux.png"
for _ in $(seq 20); do
  differ=$(differs quit-box "$OUT/quit-box-linux.png" $BOX)
  [ "$differ" = 0 ] && break
  sleep 0.5
done
[ "$differ" = 0 ] || fail "the quit question: $differ pixels of its box differ (see $OUT)"
step "the quit question: the same as on Linux"
xdotool key Return # "Ano"
for _ in $(seq 60); do kill -0 "$QUIZ_PID" 2>/dev/null || break; sleep 0.5; done
kill -0 "$QUIZ_PID" 2>/dev/null && fail "the quiz did not end after the quit question"
wait "$QUIZ_PID" && status=0 || status=$?
QUIZ_PID=
[ "$status" = 0 ] || fail "the quiz ended with $status"
step "the quit question ended the quiz"

step "uninstalling silently"
echo "result" > "$C/Tarvena/1_a.res"
timeout 120 wine 'C:\Tarvena\Odinstalovat.exe' /S || fail "the uninstaller ended with $?"
# The uninstaller goes on in a copy of itself; wait for it.
for _ in $(seq 60); do [ -f "$C/Tarvena/geotarv.exe" ] || [ -d "$C/Tarvena/media" ] || break; sleep 0.5; done
sleep 1
[ ! -f "$C/Tarvena/geotarv.exe" ] || fail "geotarv.exe is still there"
[ ! -d "$C/Tarvena/media" ] || fail "the media are still there"
[ "$(cat "$C/Tarvena/1_a.res")" = result ] || fail "the pupils' results were removed"
[ -z "$(find "$C/windows" -maxdepth 1 -iname TARVENA.INI)" ] || fail "TARVENA.INI is still there"
step "passed"
