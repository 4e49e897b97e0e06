#!/usr/bin/env bash
# What only the Linux side can set up around the Windows program, and how ostrel.exe meets it:
# - a page's name in the --pictures folder that is a link planted from the Linux side (Wine shows
#   it as a plain file): the clean-up of an earlier run's pages refuses it and leaves it as it is,
#   and the file it points to too, as the Linux build refuses a symbolic link there;
# - the program in a folder whose path is longer than 1,040 characters: it finds the plug-in
#   beside itself, not in an ancestor folder where a cut path would point.
#
#   FromTheLinuxSide.sh WIN32_BIN SOURCE_DIR
#
# WIN32_BIN holds ostrel.exe and PlugKorvex2Brenol.dll of the Windows build (its Wine prefix is
# WIN32_BIN/../wine, made by scripts/wine-run.sh). The exit status is the number of checks that
# failed, each named on the output.
set -uo pipefail
win32_bin=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
wine_run="$source/scripts/wine-run.sh"
export WINEPREFIX="$win32_bin/../wine"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

# A link among the names of an earlier run's pages.
mkdir "$work/obrazky"
printf 'cenne' >"$work/cenne.txt"
ln -s "$work/cenne.txt" "$work/obrazky/001-TfrmAbout.html"
printf 'stara' >"$work/obrazky/002-TfrmStary.html"
OSTREL_PICTURES=html "$wine_run" "$win32_bin/ostrel.exe" run --browse 871 --command -2 --yes \
  --pictures "$work/obrazky" </dev/null >"$work/out" 2>"$work/err"
code=$?
[ "$(cat "$work/cenne.txt" 2>/dev/null)" = cenne ] || fail "the file the link points to was removed or changed"
[ -L "$work/obrazky/001-TfrmAbout.html" ] || fail "the link itself was removed"
[ "$code" = 1 ] || fail "the run past a planted link ended with $code, not 1"
grep -q '001-TfrmAbout.html: it is a link to a file elsewhere' "$work/err" ||
  fail "the error does not name the link and why: $(cat "$work/err")"

# The program deep down: six folders of 200 letters each.
deep=$work
for part in a b c d e f; do deep=$deep/$(printf "$part%.0s" $(seq 200)); done
mkdir -p "$deep"
cp "$win32_bin/ostrel.exe" "$win32_bin/PlugKorvex2Brenol.dll" "$deep/"
"$wine_run" "$deep/ostrel.exe" </dev/null >"$work/out" 2>"$work/err"
code=$?
[ "$code" = 0 ] || fail "ostrel.exe in a folder of ${#deep} characters ended with $code: $(cat "$work/err")"
grep -q '^plug-in: PlugKorvex2Brenol.PlugKorvex2BrenolRun$' "$work/out" ||
  fail "ostrel.exe in a folder of ${#deep} characters did not find the plug-in beside it"

((failures == 0)) && echo "all checks passed"
exit "$failures"
