#!/usr/bin/env bash
# ostrel.exe --pictures DIR clears the pages an earlier run left in DIR and nothing else: a page's
# name that is a link planted from the Linux side (which Wine shows as a plain file) is refused and
# left as it is, and so is the file it points to, as the Linux build refuses a symbolic link there.
#
#   PictureLinks.sh WIN32_BIN SOURCE_DIR
#
# WIN32_BIN holds ostrel.exe and PlugKorvex2Brenol.dll of the Windows build (its Wine prefix is
# WIN32_BIN/../wine, made by scripts/wine-run.sh). The exit status is the number of checks that
# failed, each named on the output.
set -uo pipefail
win32_bin=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

mkdir "$work/obrazky"
printf 'cenne' >"$work/cenne.txt"
ln -s "$work/cenne.txt" "$work/obrazky/001-TfrmAbout.html"
printf 'stara' >"$work/obrazky/002-TfrmStary.html"
OSTREL_PICTURES=html "$source/scripts/wine-run.sh" "$win32_bin/ostrel.exe" run --browse 871 --command -2 --yes \
  --pictures "$work/obrazky" </dev/null >"$work/out" 2>"$work/err"
code=$?

[ "$(cat "$work/cenne.txt" 2>/dev/null)" = cenne ] || fail "the file the link points to was removed or changed"
[ -L "$work/obrazky/001-TfrmAbout.html" ] || fail "the link itself was removed"
[ "$code" = 1 ] || fail "the run ended with $code, not 1"
grep -q '001-TfrmAbout.html: it is a link to a file elsewhere' "$work/err" ||
  fail "the error does not name the link and why: $(cat "$work/err")"
((failures == 0)) && echo "the link and its target were left alone"
exit "$failures"
