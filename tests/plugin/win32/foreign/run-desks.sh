#!/usr/bin/env bash
# Runs the foreign host's tests on the desks the suite's own display is not, each a virtual display
# of its own (scripts/desktop.sh) in one prefix of their own beside the build's, its Wine server
# ended between displays (Wine's desktop process belongs to the display it started on):
#  - a display without a window manager, where Wine alone decides which window is active when one
#    goes, as Windows does: the owner of every window that closes must be active again (a window
#    manager would activate one itself and hide the fault);
#  - a display with a window manager for each keyboard layout of the desks the product meets
#    (us, cz, sk, de, pl, set with setxkbmap before the program starts, as Wine reads the layout
#    then): what a person types by scan code must be what the layout types.
# A failure on one desk does not stop the others; the status is the worst.
#   run-desks.sh WINE_RUN PROGRAM.exe
set -euo pipefail
wine_run=$1
program=$2
build=$(cd "$(dirname "$program")/.." && pwd)
desktop=$(cd "$(dirname "$0")/../../../.." && pwd)/scripts/desktop.sh
export WINEPREFIX=$build/wine-desks WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
trap 'wineserver -k 2>/dev/null || true' EXIT
status=0

echo "== without a window manager"
wineserver -k 2>/dev/null || true
activation='EveryKind/ForeignHostWindows.*/About_*:EveryKind/ForeignHostWindows.*/the_installation_*'
activation+=':EveryKind/ForeignHostWindows.*/the_realization_*:ForeignHost.TheDocumentEditorIsActiveAgain*'
activation+=':ForeignHost.RunReturnsWhenTheHostDestroys*:ForeignHost.ADocumentEditorSized*'
"$desktop" --bare "$wine_run" "$program" --gtest_brief=1 --gtest_filter="$activation" || status=1

echo "== keyboard layouts"
wineserver -k 2>/dev/null || true
"$desktop" bash -c '
  status=0
  for layout in us cz sk de pl; do
    echo "-- $layout"
    setxkbmap "$layout" || { echo "no keyboard layout $layout"; status=1; continue; }
    BRENOL_KEYBOARD=$layout "$0" "$1" --gtest_brief=1 --gtest_filter="ForeignHost.TypingOnTheDesksKeyboard*" || status=1
  done
  exit $status' "$wine_run" "$program" || status=1
exit $status
