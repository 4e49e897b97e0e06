#!/usr/bin/env bash
# The plug-in's Windows Installer package under Wine, in a 32-bit prefix made for this run alone
# (the build's shared prefix holds the class registrations of other test programs):
#  - installing it silently registers exactly the class keys that regsvr32 of the same file at the
#    same place writes (the whole classes root compared, the Installer's own records aside), adds
#    one Add/Remove Programs entry (name, maker, version, no modify) and the file;
#  - ostrel.exe, started from a folder without the plug-in, creates the installed plug-in by its
#    ProgID, and its installation script is the Linux ostrel's byte for byte;
#  - a rebuild of the same release and then a newer release replace what is installed (one entry,
#    the newer files), and the older package refuses to replace the newer one;
#  - uninstalling leaves no file, key or entry of the product.
#
#   MsiPackage.sh WIN32_BIN PACKAGE SOURCE_DIR WIXL [LINUX_BIN]
#
# WIN32_BIN holds PlugKorvex2Brenol.dll and ostrel.exe of the Windows build, PACKAGE is its
# PlugKorvex2Brenol.msi; WIXL builds the further packages the upgrade needs. LINUX_BIN (ostrel and
# PlugKorvex2Brenol.so of a Linux build) is what the installation script is compared with. Every
# failed check is printed; the exit status is their number (0: all passed).
set -uo pipefail
win32_bin=$(cd "$1" && pwd) package=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") source=$(cd "$3" && pwd)
wixl=$4 linux_bin=${5:-}
wine_run="$source/scripts/wine-run.sh"
work=$(mktemp -d "$win32_bin/../package-test.XXXXXX")
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

class='{560B6E8F-4190-469E-8D8A-74394FD70DD8}' progid=PlugKorvex2Brenol.PlugKorvex2BrenolRun
folder="$WINEPREFIX/drive_c/Program Files/Korvex/Brenol"
installed_library='C:\Program Files\Korvex\Brenol\PlugKorvex2Brenol.dll'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

wine() { "$wine_run" "$@"; }
windows_path() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }
# A registry tree exported as UTF-8 text without carriage returns.
export_key() {  # KEY FILE
  wine reg export "$1" "$2.utf16" /y >/dev/null || { fail "reg export $1"; : >"$2"; return; }
  iconv -f UTF-16 -t UTF-8 "$2.utf16" | tr -d '\r' >"$2"
  rm -f "$2.utf16"
}
# The classes root without the Installer's own records of installed products (Classes\Installer),
# which are no class registration.
export_classes() {  # FILE
  export_key 'HKLM\Software\Classes' "$1.all"
  awk '/^\[/ { skip = index($0, "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Installer]") == 1 ||
                      index($0, "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Installer\\") == 1 }
       !skip' "$1.all" >"$1"
}
# The rows of a package's table (after its three lines of column names, types and keys).
rows() {  # PACKAGE TABLE
  msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4
}
# A property of a package's Property table.
property() {  # PACKAGE NAME
  rows "$1" Property | awk -F '\t' -v name="$2" '$1 == name { print $2 }'
}
# The Add/Remove Programs entries named Brenol, one line each: key, version, publisher, NoModify,
# comments.
brenol_entries() {
  wine reg query "$uninstall_key" /s | tr -d '\r' | awk '
    /^HKEY_/ { flush(); key = $0; n = ""; v = ""; p = ""; m = ""; c = ""; next }
    $1 == "DisplayName" { n = substr($0, index($0, "REG_SZ") + 10) }
    $1 == "DisplayVersion" { v = $3 }
    $1 == "Publisher" { p = substr($0, index($0, "REG_SZ") + 10) }
    $1 == "NoModify" { m = $3 }
    $1 == "Comments" { c = substr($0, index($0, "REG_SZ") + 10) }
    function flush() { if (n == "Brenol") print key "|" v "|" p "|" m "|" c }
    END { flush() }'
}
msiexec() {  # ACTION PACKAGE: the status of a silent msiexec
  wine msiexec "$1" "$(windows_path "$2")" /qn /l*v "$(windows_path "$work/msiexec.log")" >/dev/null 2>&1
}
# Exactly one entry, of the given package, for the release installed.
one_entry() {  # WHEN PACKAGE PLUGIN_VERSION
  local entries expected
  entries=$(brenol_entries)
  expected="$uninstall_key\\$(property "$2" ProductCode)|$(property "$2" ProductVersion)|Korvex|0x1|Brenol $3, a plug-in of the Ostrel ERP"
  expected=${expected/HKLM/HKEY_LOCAL_MACHINE}
  [ "$entries" = "$expected" ] || fail "$1: the Add/Remove Programs entries are"$'\n'"$entries"$'\n'"instead of"$'\n'"$expected"
}
# The installed files are exactly the plug-in library, the same as LIBRARY.
installed_files() {  # WHEN LIBRARY
  local files
  files=$(cd "$folder" 2>/dev/null && ls -A)
  [ "$files" = PlugKorvex2Brenol.dll ] || fail "$1: the product's folder holds '$files'"
  cmp -s "$2" "$folder/PlugKorvex2Brenol.dll" || fail "$1: the installed library is not $2"
}
# The installed plug-in, created by ostrel.exe from a folder of its own: the About window names the
# installed file.
about_installed() {  # WHEN
  local out
  out=$(cd "$work/elsewhere" && wine ./ostrel.exe run --browse 871 --command -2 --yes 2>&1) ||
    fail "$1: ostrel.exe could not run the installed plug-in's About window: $out"
  grep -qF "| $installed_library" <<<"$out" || fail "$1: the About window does not name $installed_library"
}

# --- regsvr32 of the library at the place the package installs it to, and its removal. The prefix
# is made by the first command.
export_classes "$work/classes-fresh"
mkdir -p "$folder" && cp "$win32_bin/PlugKorvex2Brenol.dll" "$folder/"
wine regsvr32 /s "$installed_library" || fail "regsvr32 $installed_library"
export_classes "$work/classes-regsvr32"
grep -qxF "@=\"${installed_library//\\/\\\\}\"" "$work/classes-regsvr32" || fail "regsvr32 did not register $installed_library"
wine regsvr32 /u /s "$installed_library" || fail "regsvr32 /u $installed_library"
rm -rf "$WINEPREFIX/drive_c/Program Files/Korvex"
export_classes "$work/classes-before"
cmp -s "$work/classes-fresh" "$work/classes-before" || fail "regsvr32 /u left keys behind"

# --- The package's tables: nothing registers itself or runs code, and the entry cannot be changed.
for table in SelfReg Class ProgId TypeLib; do
  if msiinfo tables "$package" | tr -d '\r' | grep -qx "$table" && [ -n "$(rows "$package" "$table")" ]; then
    fail "the package registers through its $table table"
  fi
done
[ -z "$(rows "$package" CustomAction)" ] || fail "the package runs custom actions"
[ "$(rows "$package" File | cut -f3)" = PlugKorvex2Brenol.dll ] ||
  fail "the package ships other files than PlugKorvex2Brenol.dll"
for pair in ProductName=Brenol Manufacturer=Korvex ARPNOMODIFY=1 ALLUSERS=1; do
  [ "$(property "$package" "${pair%%=*}")" = "${pair#*=}" ] || fail "the package's ${pair%%=*} is not ${pair#*=}"
done

# --- Installation.
msiexec /i "$package" || fail "msiexec /i $(basename "$package") /qn: status $?"
export_classes "$work/classes-installed"
diff -u --label regsvr32 --label msiexec "$work/classes-regsvr32" "$work/classes-installed" ||
  fail "the package's class keys differ from those of regsvr32"
wine reg query "HKCU\\Software\\Classes\\CLSID\\$class" >/dev/null 2>&1 && fail "the class is registered for the user"
installed_files installation "$win32_bin/PlugKorvex2Brenol.dll"

# ostrel.exe alone in a folder: the plug-in it installs with is the installed one (it registers
# nothing), and the script is the Linux one.
mkdir -p "$work/elsewhere"
cp "$win32_bin/ostrel.exe" "$work/elsewhere/"
(cd "$work/elsewhere" && wine ./ostrel.exe install --out install.sql >install.out 2>&1) ||
  fail "ostrel.exe install with the installed plug-in: $(cat "$work/elsewhere/install.out")"
grep -q '^registered ' "$work/elsewhere/install.out" && fail "ostrel.exe registered a plug-in instead of using the installed one"
version=$(sed -n 's/.*journal: PlugKorvex2Brenol - Instalace OK - \([^ ]*\) - UNICODE.*/\1/p' "$work/elsewhere/install.out")
[ -n "$version" ] || fail "the installation with the installed plug-in did not finish: $(cat "$work/elsewhere/install.out")"
about_installed installation
if [ -n "$linux_bin" ]; then
  mkdir -p "$work/linux"
  (cd "$work/linux" && OSTREL_REGISTRY="$work/linux/registry" "$linux_bin/ostrel" install --out install.sql \
     >install.out 2>&1) || fail "the Linux ostrel install: $(cat "$work/linux/install.out")"
  cmp "$work/linux/install.sql" "$work/elsewhere/install.sql" || fail "the installation scripts differ"
  diff -u --label Linux --label Windows <(grep -v '^registered ' "$work/linux/install.out" | sed 's/ written to .*/ written/') \
       <(sed 's/ written to .*/ written/' "$work/elsewhere/install.out") || fail "the installations print differently"
else
  echo "not compared with Linux: no Linux build given"
fi
one_entry installation "$package" "$version"

# --- Upgrades: the same release built again (another ProductCode), then the next day's release
# with a library of its own.
build_package() {  # OUTPUT LIBRARY_DIR PLUGIN_VERSION
  cmake -DWIXL="$wixl" -DSOURCE="$source/package/Brenol.wxs" -DLIBRARY_DIR="$2" -DOUTPUT="$1" \
        -DPLUGIN_VERSION="$3" -P "$source/package/MsiPackage.cmake" >/dev/null || fail "packaging $3 in $1"
}
build_package "$work/rebuilt.msi" "$win32_bin" "$version"
[ "$(property "$work/rebuilt.msi" ProductCode)" != "$(property "$package" ProductCode)" ] ||
  fail "a rebuild kept the ProductCode"
msiexec /i "$work/rebuilt.msi" || fail "msiexec /i of the rebuilt package: status $?"
one_entry "the rebuilt package" "$work/rebuilt.msi" "$version"

# The next day's release: version and library told apart from the installed ones.
IFS=. read -r major minor year monthday <<<"$version"
newer_date=$(date -u -d "$year-${monthday:0:2}-${monthday:2:2} + 1 day" +%Y.%m%d)
newer="$major.$minor.$newer_date"
mkdir -p "$work/newer"
cp "$win32_bin/PlugKorvex2Brenol.dll" "$work/newer/"
printf 'the next release' >>"$work/newer/PlugKorvex2Brenol.dll"
build_package "$work/newer.msi" "$work/newer" "$newer"
msiexec /i "$work/newer.msi" || fail "msiexec /i of $newer: status $?"
one_entry "the upgrade to $newer" "$work/newer.msi" "$newer"
installed_files "the upgrade to $newer" "$work/newer/PlugKorvex2Brenol.dll"
export_classes "$work/classes-upgraded"
cmp -s "$work/classes-regsvr32" "$work/classes-upgraded" || fail "after the upgrade the class keys differ from those of regsvr32"
about_installed "the upgrade to $newer"

# The older package leaves the newer release in place.
if msiexec /i "$package"; then
  fail "the older package replaced $newer"
elif ! grep -aq 'BRENOL_NEWER = {' "$work/msiexec.log"; then
  fail "the older package failed without finding the newer release: $(tr -d '\0' <"$work/msiexec.log" | tail -n 5)"
fi
one_entry "the older package refused" "$work/newer.msi" "$newer"
installed_files "the older package refused" "$work/newer/PlugKorvex2Brenol.dll"

# --- Uninstallation: no file, key or entry of the product.
msiexec /x "$work/newer.msi" || fail "msiexec /x: status $?"
[ ! -e "$WINEPREFIX/drive_c/Program Files/Korvex" ] || fail "the maker's folder is left: $(find "$WINEPREFIX/drive_c/Program Files/Korvex")"
left=$(find "$WINEPREFIX/drive_c" \( -iname '*brenol*' -o -iname '*korvex*' \) -print; find "$WINEPREFIX/drive_c/windows/Installer" -type f 2>/dev/null)
[ -z "$left" ] || fail "files are left: $left"
export_classes "$work/classes-uninstalled"
diff -u --label before --label after "$work/classes-before" "$work/classes-uninstalled" || fail "the classes root is not as before"
[ -z "$(brenol_entries)" ] || fail "an Add/Remove Programs entry is left: $(brenol_entries)"
# Windows Installer keeps its records under the codes packed: each of the first three groups
# reversed, then each byte's two digits swapped.
packed() { tr -d '{}-' <<<"$1" | perl -ne 'chomp; print scalar reverse(substr $_, 0, 8), scalar reverse(substr $_, 8, 4),
  scalar reverse(substr $_, 12, 4), map({ scalar reverse } unpack "(A2)*", substr $_, 16), "\n"'; }
names=("$class" "$progid" Brenol Korvex PlugKorvex2Brenol)
for code in "$(property "$package" UpgradeCode)" "$(property "$package" ProductCode)" \
            "$(property "$work/rebuilt.msi" ProductCode)" "$(property "$work/newer.msi" ProductCode)"; do
  names+=("$code" "$(packed "$code")")
done
export_key HKLM "$work/hklm"
export_key HKCU "$work/hkcu"
for name in "${names[@]}"; do
  if grep -iF -- "${name//[\{\}]/}" "$work/hklm" "$work/hkcu"; then
    fail "the registry still names $name"
  fi
done

echo "$failures check(s) failed"
exit "$failures"
