#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, as CTest and the build do for the Windows build
# (CMAKE_CROSSCOMPILING_EMULATOR): wine-run.sh PROGRAM.exe ARGS...
# The 32-bit prefix lives in the build folder (bin/../wine, made on first use), so every build
# folder has its own registry and nothing of the user's Wine is touched. When it makes the prefix
# it tells Wine to draw the windows' frames and captions itself (HKCU\Software\Wine\X11 Driver,
# Decorated = N), so that the windows look the same on a display with a window manager (which then
# leaves the frames to Wine) and on one without, whose screen copies would otherwise lack them. Wine's own diagnostics (fixme, err) are silenced; the
# program's output passes unchanged, with its exit status.
#
# Wine keeps processes of its own running beside the program (its server and services), which
# take the streams of the process that started them. So that a caller waiting for the end of the
# program's output (CTest, a pipe) does not wait for those too, the output goes through files
# unless it is a terminal.
set -euo pipefail
program=$1
build=$(cd "$(dirname "$program")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$build/wine} WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The prefix is ready once the stamp is there (a prefix an earlier version of this script made
# gets the setting it lacks).
ready=$WINEPREFIX/.brenol-prefix-ready
if [ ! -f "$ready" ]; then
  # Several programs may start at once (ctest -j): one of them makes the prefix, the others wait.
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      # Wine's server outlives the commands that start it: none of them may inherit the lock.
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        if ! wineboot --init 9>&- </dev/null >/dev/null 2>&1 || ! wineserver -w 9>&- </dev/null >/dev/null 2>&1; then
          echo "wine-run.sh: Wine cannot make its prefix in $WINEPREFIX (wineboot failed)" >&2; exit 1
        fi
      fi
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f 9>&- </dev/null >/dev/null 2>&1 || {
        echo "wine-run.sh: Wine cannot take its settings in $WINEPREFIX (reg add failed)" >&2; exit 1; }
      # Wine's own fonts (fonts-wine: Marlett for the caption buttons, Tahoma for dialogs) go into
      # the prefix's Fonts folder, where this Wine finds them; it misses their Debian folder.
      for font in /usr/share/wine/fonts/*.ttf; do
        if [ -e "$font" ]; then ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/"; fi
      done
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# The prefix's server, started (when none runs) without anyone's streams; it ends a minute after
# its last program.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
if [ -t 1 ]; then
  exec wine "$@"
fi
output=$(mktemp) errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
status=0
wine "$@" >"$output" 2>"$errors" || status=$?
cat "$output"
cat "$errors" >&2
exit "$status"
