#!/usr/bin/env bash
# Runs a test program of the window driver under Wine (scripts/wine-run.sh) with Wine drawing the
# windows' frames and captions itself, as a desktop's window manager would, so the screen copies
# the tests take show whole windows. With an X display (the suite's virtual one) the build's
# prefix is used; without one (DISPLAY unset) the program gets a virtual display and a prefix of
# its own beside the build's, whose Wine processes end with it (Wine's desktop process belongs to
# the display it started on). run-with-display.sh WINE_RUN PROGRAM.exe ARGS...
set -euo pipefail
wine_run=$1
program=$2
shift 2
build=$(cd "$(dirname "$program")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  export WINEPREFIX=${WINEPREFIX:-$build/wine-display}
  export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
  wineserver -k 2>/dev/null || true
  "$wine_run" "$program" --gtest_list_tests >/dev/null
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" "$wine_run" "$program" "$@" || status=$?
  wineserver -k 2>/dev/null || true
  exit $status
fi
export WINEPREFIX=${WINEPREFIX:-$build/wine} WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
"$wine_run" "$program" --gtest_list_tests >/dev/null
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
exec "$wine_run" "$program" "$@"
