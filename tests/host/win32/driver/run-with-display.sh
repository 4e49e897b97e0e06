#!/usr/bin/env bash
# Runs a test program that shows real windows under Wine (scripts/wine-run.sh, whose prefix lets
# Wine draw the windows' frames and captions itself) with an X display. With one (the suite's
# virtual display, which has a window manager) the build's prefix is used; without one (DISPLAY
# unset), or with --bare, the program gets a virtual display of its own (scripts/desktop.sh) and a
# prefix of its own beside the build's, whose Wine processes end with it (Wine's desktop process
# belongs to the display it started on). --bare leaves the window manager out, so that Wine alone
# decides which window is active when one goes, as Windows does.
#   run-with-display.sh [--bare] WINE_RUN PROGRAM.exe ARGS...
set -euo pipefail
desktop=()
prefix=wine-display
if [ "${1:-}" = --bare ]; then
  desktop=(--bare)
  prefix=wine-bare
  shift
fi
wine_run=$1
program=$2
shift 2
if [ -z "${DISPLAY:-}" ] || ((${#desktop[@]})); then
  build=$(cd "$(dirname "$program")/.." && pwd)
  here=$(cd "$(dirname "$0")" && pwd)
  export WINEPREFIX=$build/$prefix WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
  wineserver -k 2>/dev/null || true
  status=0
  "$here/../../../../scripts/desktop.sh" ${desktop[@]+"${desktop[@]}"} "$wine_run" "$program" "$@" || status=$?
  wineserver -k 2>/dev/null || true
  exit $status
fi
exec "$wine_run" "$program" "$@"
