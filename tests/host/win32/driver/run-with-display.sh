#!/usr/bin/env bash
# Runs a test program of the window driver under Wine (scripts/wine-run.sh) with Wine drawing the
# windows' frames and captions itself, as a desktop's window manager would: the screen copies the
# tests take then show the whole window. Without an X display (DISPLAY unset) it starts a virtual
# one for itself. run-with-display.sh WINE_RUN PROGRAM.exe ARGS...
set -euo pipefail
wine_run=$1
program=$2
shift 2
build=$(cd "$(dirname "$program")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$build/wine} WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
# The prefix exists once wine-run.sh has run a program in it.
"$wine_run" "$program" --gtest_list_tests >/dev/null
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$wine_run" "$program" "$@"
fi
exec "$wine_run" "$program" "$@"
