#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, as CTest and the build do for the Windows build
# (CMAKE_CROSSCOMPILING_EMULATOR): wine-run.sh PROGRAM.exe ARGS...
# The 32-bit prefix lives in the build folder (bin/../wine, made on first use), so every build
# folder has its own registry and nothing of the user's Wine is touched. Wine's own diagnostics
# (fixme, err) are silenced; the program's output passes unchanged.
set -euo pipefail
program=$1
build=$(cd "$(dirname "$program")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$build/wine} WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Several programs may start at once (ctest -j): one of them makes the prefix.
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1 || {
      echo "wine-run.sh: Wine cannot make its prefix in $WINEPREFIX (wineboot failed)" >&2; exit 1; }
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
