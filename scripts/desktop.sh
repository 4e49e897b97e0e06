#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb) with a window manager (openbox), as a
# person's desk has one: windows can be maximised, a window that is hidden or closed hands the
# activation on at once, and Wine does not wait for a window manager that is not there (on a bare
# display it waits two seconds each time it hides a captioned window). The command's exit status
# is the script's; the display and its window manager end with it.
#   desktop.sh [--bare] [--screen WIDTHxHEIGHT] COMMAND ARGS...
# --bare leaves the window manager out: Wine then decides alone which window is active next, as
# Windows does, so that a window which leaves no window active is seen (a window manager would
# activate one itself). --screen sets the screen's size (1280x1024 unless given).
set -euo pipefail
bare=0
screen=1280x1024
while (($#)); do
  case $1 in
    --bare) bare=1; shift ;;
    --screen) screen=$2; shift 2 ;;
    --inside) break ;;
    *) break ;;
  esac
done
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 ${screen}x24" "$0" --inside "$bare" "$@"
fi
shift
bare=$1
shift
if [ "$bare" = 1 ]; then
  exec "$@"
fi
# The window manager says it is ready by running its start-up command.
ready=$(mktemp -u)
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 100); do
  [ -e "$ready" ] && break
  kill -0 "$manager" 2>/dev/null || { echo "desktop.sh: openbox did not start" >&2; exit 1; }
  sleep 0.05
done
[ -e "$ready" ] || { echo "desktop.sh: openbox did not get ready" >&2; exit 1; }
status=0
"$@" || status=$?
exit "$status"
