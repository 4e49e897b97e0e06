#!/usr/bin/env bash
# Runs the driver's tests of how the windows look on a screen (ScreenWindowsTest.cpp) on the
# screens the suite's own display is not: 120 and 144 pixels per inch on a 1920 x 1200 screen, and
# 96 on a low one of 1366 x 768. Each screen is a virtual display of its own with a window manager
# (scripts/desktop.sh); Wine takes its pixels
# per inch from HKCU\Control Panel\Desktop (LogPixels) when a program starts, so one prefix of
# their own (beside the build's, which stays at 96) serves them all, its server ended between
# displays (Wine's desktop process belongs to the display it started on). A failure on one screen
# does not stop the others; the status is the worst.
#   run-screens.sh WINE_RUN PROGRAM.exe ARGS...
set -euo pipefail
wine_run=$1
program=$2
shift 2
arguments=("$@")
pictures=${BRENOL_PICTURES:-}
build=$(cd "$(dirname "$program")/.." && pwd)
desktop=$(cd "$(dirname "$0")/../../../.." && pwd)/scripts/desktop.sh
export WINEPREFIX=$build/wine-screens WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
trap 'wineserver -k 2>/dev/null || true' EXIT
status=0
on_screen() {  # PIXELS_PER_INCH WIDTHxHEIGHT
  echo "== $1 pixels per inch on a $2 screen"
  wineserver -k 2>/dev/null || true
  # Pictures (BRENOL_PICTURES) go into a folder per screen.
  BRENOL_PICTURES=${pictures:+$pictures\\$1dpi-$2} "$desktop" --screen "$2" bash -c '
    "$0" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null &&
    "$0" "${@:2}"' "$wine_run" "$1" "$program" "${arguments[@]}" || status=1
}
on_screen 120 1920x1200
on_screen 144 1920x1200
on_screen 96 1366x768
exit $status
