#!/usr/bin/env bash
# The Windows build is the same product as the Linux one: the same commands of ostrel (Linux) and
# ostrel.exe under Wine give the same install scripts, the same printed lines and host-call
# transcripts, the same exit codes, the same downloaded archives and the same texts from a language
# library. Paths that name the two builds' own files are the only things told apart.
#
#   LinuxEquality.sh LINUX_BIN WIN32_BIN SOURCE_DIR
#
# LINUX_BIN holds ostrel and PlugKorvex2Brenol.so of a Linux build, WIN32_BIN ostrel.exe and
# PlugKorvex2Brenol.dll of the Windows build (its Wine prefix is WIN32_BIN/../wine, made by
# scripts/wine-run.sh). Every difference is shown as a diff; the exit status is the number of
# cases that differ (0: all equal). A Wine that does not start fails the check with its message.
set -uo pipefail
linux_bin=$(cd "$1" && pwd) win32_bin=$(cd "$2" && pwd) source=$(cd "$3" && pwd)
wine_run="$source/scripts/wine-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export OSTREL_REGISTRY="$work/registry"
failures=0

# Runs one command on both platforms from the source folder, with the same standard input.
#   both NAME INPUT_FILE ARGS...     (INPUT_FILE may be /dev/null)
both() {
  local name=$1 input=$2
  shift 2
  (cd "$source" && "$linux_bin/ostrel" "$@" <"$input" >"$work/$name.linux.out" 2>"$work/$name.linux.err")
  echo $? >"$work/$name.linux.code"
  (cd "$source" && "$wine_run" "$win32_bin/ostrel.exe" "$@" <"$input" >"$work/$name.win32.out" 2>"$work/$name.win32.err")
  echo $? >"$work/$name.win32.code"
}

# The work folder's paths, as either program prints them, as one word, and the plug-in's own file
# (PlugKorvex2Brenol.so beside one ostrel, PlugKorvex2Brenol.dll beside the other) as another, so
# that what is left must be equal. Wine shows the Linux root as drive Z: and may write either
# separator.
normalise() {
  WORK="$work" perl -pe 's{(?:Z:)?[/\\]?\S*[/\\]PlugKorvex2Brenol\.(?:so|dll)\b}{<plug-in>}g;
    s{(?:Z:)?[/\\]?\Q$ENV{WORK}\E[/\\][^\s]*}{<work>}g;
    my $w = $ENV{WORK}; $w =~ s{/}{\\}g; s{Z:\Q$w\E\\[^\s]*}{<work>}g' "$1"
}

# Compares the two runs of NAME: exit codes, normalised standard output and error, and any files
# given (pairs of a Linux and a Windows file, compared byte for byte).
same() {
  local name=$1
  shift
  local differs=0
  if ! cmp -s "$work/$name.linux.code" "$work/$name.win32.code"; then
    echo "== $name: exit code $(cat "$work/$name.linux.code") on Linux, $(cat "$work/$name.win32.code") on Windows"
    differs=1
  fi
  for stream in out err; do
    if ! diff -u --label "$name Linux $stream" --label "$name Windows $stream" \
         <(normalise "$work/$name.linux.$stream") <(normalise "$work/$name.win32.$stream"); then
      differs=1
    fi
  done
  while (($# >= 2)); do
    if ! cmp "$1" "$2"; then
      echo "== $name: $1 and $2 differ"
      differs=1
    fi
    shift 2
  done
  if ((differs)); then
    failures=$((failures + 1))
    echo "DIFFERS: $name"
  else
    echo "same: $name"
  fi
}

# The registration of each build in its own registry. A Wine that cannot start stops everything.
"$linux_bin/ostrel" register >/dev/null || { echo "the Linux plug-in cannot be registered"; exit 100; }
if ! wine_output=$("$wine_run" "$win32_bin/ostrel.exe" register 2>&1); then
  echo "Wine cannot run ostrel.exe: $wine_output"
  exit 100
fi

# The installation on the embedded empty database, on an installed one, and on one whose server
# refuses CREATE TABLE, and the removal script: the scripts byte for byte (the byte-order mark
# included), the printed lines and the verdicts.
script_case() {  # NAME COMMAND [ARGS...]
  local name=$1 command=$2
  shift 2
  (cd "$source" && "$linux_bin/ostrel" "$command" "$@" --out "$work/$name.linux.sql" \
     >"$work/$name.linux.out" 2>"$work/$name.linux.err")
  echo $? >"$work/$name.linux.code"
  (cd "$source" && "$wine_run" "$win32_bin/ostrel.exe" "$command" "$@" --out "$work/$name.win32.sql" \
     >"$work/$name.win32.out" 2>"$work/$name.win32.err")
  echo $? >"$work/$name.win32.code"
  same "$name" "$work/$name.linux.sql" "$work/$name.win32.sql"
}
script_case install-empty install
script_case install-installed install --fixture host/fixtures/installed.fix
printf 'statement containing CREATE TABLE\n  fails Permission denied on the database.\nend\n' >"$work/failing.fix"
script_case install-failing install --fixture "$work/failing.fix"
if ! grep -q '^Installation failed: ' "$work/install-failing.win32.out" || [ "$(cat "$work/install-failing.win32.code")" != 1 ]; then
  echo "DIFFERS: the refused CREATE TABLE did not end the Windows installation as failed (exit 1)"
  failures=$((failures + 1))
fi
script_case removal removal

# A day at the dispensary, step by step, with the storekeeper's console scripts.
day=host/fixtures/den
step() {  # NAME ARGS...
  local name=$1
  shift
  local input=/dev/null
  [ -f "$source/$day/$name.vstup" ] && input="$source/$day/$name.vstup"
  both "den-$name" "$input" run --fixture "$day/$name.fix" "$@"
  same "den-$name"
}
step 01-rada --browse 100004 --command 61
step 02-zapujcka --browse 100002 --command 71
step 03-naradi --browse 100002 --command 72 --current-id 1
step 04-realizace --browse 100002 --command 41 --current-id 1 --yes
step 05-vratka --browse 100008 --command 91 --current-id 101 --marked-ids 101
step 06-zapujcene --browse 86 --command 111 --current-id 12

# The realization's result window, and the About window.
both realizace /dev/null run --browse 100002 --command 41 --fixture host/fixtures/realizace.fix --yes
same realizace
both about /dev/null run --browse 871 --command -2 --yes
same about

# Real windows with standard input from the NUL device, as a scheduled task or a service starts a
# program: that is empty input, as an empty pipe is, so the windows close as an unattended host's
# do and the run prints what the console prints of an empty script; nobody is waited for.
(cd "$source" && "$linux_bin/ostrel" run --browse 871 --command -2 </dev/null >"$work/about-nul.linux.out" 2>"$work/about-nul.linux.err")
echo $? >"$work/about-nul.linux.code"
(cd "$source" && WINEPREFIX="$win32_bin/../wine" WINEARCH=win32 WINEDEBUG=-all timeout 120 \
   wine cmd /c "$(winepath -w "$win32_bin/ostrel.exe") run --browse 871 --command -2 --windows <NUL" \
   </dev/null >"$work/about-nul.win32.out" 2>"$work/about-nul.win32.err")
echo $? >"$work/about-nul.win32.code"
same about-nul

# The About window in the user's language 2, whose texts come from PlugKorvex2BrenolLng2.DLL
# (CtiOznamID) beside each plug-in.
language="$work/language2.fix"
printf 'query exact SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()\n  columns Jazyk | Jazyk2\n  row 2 | -1\nend\n' >"$language"
both about-language2 /dev/null run --browse 871 --command -2 --yes --fixture "$language"
same about-language2

# The translation download (command -6) against the Linux portal stand-in: the archives the
# Windows plug-in writes are those the Linux one writes.
mkdir -p "$work/portal" "$work/jazyky.linux" "$work/jazyky.win32"
"$linux_bin/ostrel" portal --port 0 --folder "$linux_bin" >"$work/portal/out" 2>&1 &
portal=$!
for _ in $(seq 100); do grep -q 'BRENOL_PORTAL=' "$work/portal/out" && break; sleep 0.1; done
address=$(sed -n 's/.*BRENOL_PORTAL=\([^ ]*\).*/\1/p' "$work/portal/out" | head -n 1)
if [ -z "$address" ]; then
  echo "DIFFERS: the portal stand-in did not start: $(cat "$work/portal/out")"
  failures=$((failures + 1))
else
  for platform in linux win32; do
    printf 'type EditHeslo heslo\ntype ceCesta %s\nclick bOK\nclose\n' "$work/jazyky.$platform" >"$work/download.$platform.in"
  done
  (cd "$source" && "$linux_bin/ostrel" run --browse 871 --command -6 --set "portal=$address" \
     <"$work/download.linux.in" >"$work/download.linux.out" 2>"$work/download.linux.err")
  echo $? >"$work/download.linux.code"
  (cd "$source" && "$wine_run" "$win32_bin/ostrel.exe" run --browse 871 --command -6 --set "portal=$address" \
     <"$work/download.win32.in" >"$work/download.win32.out" 2>"$work/download.win32.err")
  echo $? >"$work/download.win32.code"
  sed -i -e 's/jazyky\.linux/jazyky/g' "$work/download.linux.out" "$work/download.linux.err"
  sed -i -e 's/jazyky\.win32/jazyky/g' "$work/download.win32.out" "$work/download.win32.err"
  archives=()
  for file in "$work"/jazyky.linux/*; do
    [ -e "$file" ] || continue
    archives+=("$file" "$work/jazyky.win32/$(basename "$file")")
  done
  if ((${#archives[@]} == 0)); then
    echo "DIFFERS: the Linux download wrote no archive"
    failures=$((failures + 1))
  fi
  if [ "$(ls "$work/jazyky.linux" | wc -l)" != "$(ls "$work/jazyky.win32" | wc -l)" ]; then
    echo "DIFFERS: $(ls "$work/jazyky.linux" | wc -l) archives on Linux, $(ls "$work/jazyky.win32" | wc -l) on Windows"
    failures=$((failures + 1))
  fi
  same download "${archives[@]}"
  kill "$portal" 2>/dev/null
  wait "$portal" 2>/dev/null
fi

echo "$failures case(s) differ"
exit "$failures"
