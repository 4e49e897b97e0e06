#!/usr/bin/env bash
# Runs a test program that shows real windows under Wine (scripts/wine-run.sh, whose prefix lets
# Wine draw the windows' frames and captions itself, as a desktop's window manager would) with an
# X display. With one (the suite's virtual display) the build's prefix is used; without one
# (DISPLAY unset) the program gets a virtual display and a prefix of its own beside the build's,
# whose Wine processes end with it (Wine's desktop process belongs to the display it started on).
#   run-with-display.sh WINE_RUN PROGRAM.exe ARGS...
set -euo pipefail
wine_run=$1
program=$2
shift 2
if [ -z "${DISPLAY:-}" ]; then
  build=$(cd "$(dirname "$program")/.." && pwd)
  export WINEPREFIX=${WINEPREFIX:-$build/wine-display}
  export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
  wineserver -k 2>/dev/null || true
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" "$wine_run" "$program" "$@" || status=$?
  wineserver -k 2>/dev/null || true
  exit $status
fi
exec "$wine_run" "$program" "$@"
