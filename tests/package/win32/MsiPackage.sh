#!/usr/bin/env bash
# The plug-in's Windows Installer package under Wine, in a 32-bit prefix made for this run alone
# (the build's shared prefix holds the class registrations of other test programs):
#  - its tables: the library's file version (the plug-in's own, which the installed plug-in
#    reports), the product's icon, nothing that registers itself or runs code;
#  - installing it silently registers exactly the class keys that regsvr32 of the same file at the
#    same place writes (the whole classes root compared, the Installer's own records aside), adds
#    one Add/Remove Programs entry (name, maker, version, no modify, icon, folder) and the file;
#  - ostrel.exe, started from a folder without the plug-in, creates the installed plug-in by its
#    ProgID, and its installation script is the Linux ostrel's byte for byte;
#  - a rebuild of the same release moves it into a folder an administrator gives (spaces and Czech
#    letters), the next day's release and a repair keep it there without being told, and the older
#    package refuses to replace the newer one: each time one entry, one copy, the class registered
#    at that copy;
#  - uninstalling leaves no file, key or entry of the product.
#
#   MsiPackage.sh WIN32_BIN PACKAGE SOURCE_DIR WIXL MSIBUILD ICON [LINUX_BIN]
#
# WIN32_BIN holds PlugKorvex2Brenol.dll and ostrel.exe of the Windows build, PACKAGE is its
# PlugKorvex2Brenol.msi and ICON the product's icon it ships; WIXL and MSIBUILD build the further
# packages the upgrade needs. LINUX_BIN (ostrel and PlugKorvex2Brenol.so of a Linux build) is what
# the installation script is compared with. Every failed check is printed; the exit status is their
# number (0: all passed).
set -uo pipefail
win32_bin=$(cd "$1" && pwd) package=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") source=$(cd "$3" && pwd)
wixl=$4 msibuild=$5 icon=$(cd "$(dirname "$6")" && pwd)/$(basename "$6") linux_bin=${7:-}
wine_run="$source/scripts/wine-run.sh"
work=$(mktemp -d "$win32_bin/../package-test.XXXXXX")
# Wine takes the command line's and the registry export's texts as UTF-8.
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all LC_ALL=C.UTF-8
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

class='{560B6E8F-4190-469E-8D8A-74394FD70DD8}' progid=PlugKorvex2Brenol.PlugKorvex2BrenolRun
# The folder the package installs into by default, and the one an administrator chooses.
default_folder='C:\Program Files\Korvex\Brenol'
chosen_folder='C:\Programy firmy\Sklad nářadí\Brenol'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

wine() { "$wine_run" "$@"; }
windows_path() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }
# Where a folder of drive C of the prefix is on this side.
unix_path() { local path=${1#C:}; printf '%s/drive_c%s' "$WINEPREFIX" "${path//\\//}"; }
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
# Windows Installer keeps its records under the codes packed: each of the first three groups
# reversed, then each byte's two digits swapped.
packed() { tr -d '{}-' <<<"$1" | perl -ne 'chomp; print scalar reverse(substr $_, 0, 8), scalar reverse(substr $_, 8, 4),
  scalar reverse(substr $_, 12, 4), map({ scalar reverse } unpack "(A2)*", substr $_, 16), "\n"'; }
# The Add/Remove Programs entries named Brenol, one line each: key, version, publisher, NoModify,
# install location, comments (read from the registry's export, which keeps every letter).
brenol_entries() {
  export_key "$uninstall_key" "$work/entries"
  awk '
    /^\[/ { flush(); key = substr($0, 2, length($0) - 2); n = ""; v = ""; p = ""; m = ""; l = ""; c = ""; next }
    function text() { s = substr($0, index($0, "=") + 2); s = substr(s, 1, length(s) - 1); gsub(/\\\\/, "\\", s); return s }
    /^"DisplayName"=/ { n = text() }
    /^"DisplayVersion"=/ { v = text() }
    /^"Publisher"=/ { p = text() }
    /^"NoModify"=/ { m = substr($0, index($0, ":") + 1) }
    /^"InstallLocation"=/ { l = text() }
    /^"Comments"=/ { c = text() }
    function flush() { if (n == "Brenol") print key "|" v "|" p "|" m "|" l "|" c }
    END { flush() }' "$work/entries"
}
msiexec() {  # ACTION PACKAGE [PROPERTY=VALUE...]: the status of a silent msiexec
  local action=$1 package=$2
  shift 2
  wine msiexec "$action" "$(windows_path "$package")" /qn "$@" /l*v "$(windows_path "$work/msiexec.log")" >/dev/null 2>&1
}
# Exactly one entry, of the given package, for the release installed in FOLDER; the icon it shows is
# the product's.
one_entry() {  # WHEN PACKAGE PLUGIN_VERSION FOLDER
  local entries expected product_icon
  entries=$(brenol_entries)
  expected="$uninstall_key\\$(property "$2" ProductCode)|$(property "$2" ProductVersion)|Korvex|00000001|$4\\|Brenol $3, a plug-in of the Ostrel ERP"
  expected=${expected/HKLM/HKEY_LOCAL_MACHINE}
  [ "$entries" = "$expected" ] || fail "$1: the Add/Remove Programs entries are"$'\n'"$entries"$'\n'"instead of"$'\n'"$expected"
  # Add/Remove Programs shows the icon the Installer keeps for the product (its ProductIcon).
  export_key "HKLM\\Software\\Classes\\Installer\\Products\\$(packed "$(property "$2" ProductCode)")" "$work/product"
  product_icon=$(sed -n 's/^"ProductIcon"="\(.*\)"$/\1/p' "$work/product" | sed 's/\\\\/\\/g')
  if [ -z "$product_icon" ]; then
    fail "$1: the product has no icon"
  else
    cmp -s "$icon" "$(unix_path "$product_icon")" || fail "$1: the product's icon $product_icon is not $icon"
  fi
}
# The installed files are exactly the plug-in library in FOLDER, the same as LIBRARY, and the
# other folder holds none; the class is registered at that copy, with the same keys as regsvr32.
installed_at() {  # WHEN FOLDER LIBRARY
  local files other=$default_folder
  [ "$2" = "$default_folder" ] && other=$chosen_folder
  files=$(cd "$(unix_path "$2")" 2>/dev/null && ls -A)
  [ "$files" = PlugKorvex2Brenol.dll ] || fail "$1: the folder $2 holds '$files'"
  cmp -s "$3" "$(unix_path "$2")/PlugKorvex2Brenol.dll" || fail "$1: the installed library is not $3"
  [ ! -e "$(unix_path "$other")" ] || fail "$1: the folder $other is there too: $(find "$(unix_path "$other")")"
  export_classes "$work/classes-installed"
  diff -u --label regsvr32 --label msiexec <(classes_at "$2") "$work/classes-installed" ||
    fail "$1: the package's class keys differ from those of regsvr32"
  [ "$(remembered_folder)" = "$2\\" ] || fail "$1: the package remembers the folder '$(remembered_folder)'"
}
# The class keys regsvr32 wrote for the library in the default folder, for the library in FOLDER.
classes_at() {  # FOLDER
  from="${default_folder//\\/\\\\}" to="${1//\\/\\\\}" perl -pe 's/\Q$ENV{from}\E/$ENV{to}/g' "$work/classes-regsvr32"
}
# The folder the package remembers for the next installation.
remembered_folder() {
  export_key 'HKLM\Software\Korvex\Brenol' "$work/remembered"
  sed -n 's/^"InstallDir"="\(.*\)"$/\1/p' "$work/remembered" | sed 's/\\\\/\\/g'
}
# The installed plug-in, created by ostrel.exe from a folder of its own: the About window names the
# installed file.
about_installed() {  # WHEN FOLDER
  local out
  out=$(cd "$work/elsewhere" && wine ./ostrel.exe run --browse 871 --command -2 --yes 2>&1) ||
    fail "$1: ostrel.exe could not run the installed plug-in's About window: $out"
  grep -qF "| $2\\PlugKorvex2Brenol.dll" <<<"$out" || fail "$1: the About window does not name $2\\PlugKorvex2Brenol.dll"
}

# --- regsvr32 of the library at the place the package installs it to by default, and its removal.
# The prefix is made by the first command.
export_classes "$work/classes-fresh"
default_library="$default_folder\PlugKorvex2Brenol.dll"
mkdir -p "$(unix_path "$default_folder")" && cp "$win32_bin/PlugKorvex2Brenol.dll" "$(unix_path "$default_folder")/"
wine regsvr32 /s "$default_library" || fail "regsvr32 $default_library"
export_classes "$work/classes-regsvr32"
grep -qxF "@=\"${default_library//\\/\\\\}\"" "$work/classes-regsvr32" || fail "regsvr32 did not register $default_library"
wine regsvr32 /u /s "$default_library" || fail "regsvr32 /u $default_library"
rm -rf "$WINEPREFIX/drive_c/Program Files/Korvex"
export_classes "$work/classes-before"
cmp -s "$work/classes-fresh" "$work/classes-before" || fail "regsvr32 /u left keys behind"

# --- The package's tables: nothing registers itself or runs code (its custom actions only set
# properties: type 51), the entry cannot be changed, and it shows the product's icon.
for table in SelfReg Class ProgId TypeLib; do
  if msiinfo tables "$package" | tr -d '\r' | grep -qx "$table" && [ -n "$(rows "$package" "$table")" ]; then
    fail "the package registers through its $table table"
  fi
done
code_actions=$(rows "$package" CustomAction | awk -F '\t' '$2 % 64 != 51')
[ -z "$code_actions" ] || fail "the package runs custom actions: $code_actions"
[ "$(rows "$package" File | cut -f3)" = PlugKorvex2Brenol.dll ] ||
  fail "the package ships other files than PlugKorvex2Brenol.dll"
[ -z "$(rows "$package" MsiFileHash)" ] || fail "the package has a hash of its versioned library"
for pair in ProductName=Brenol Manufacturer=Korvex ARPNOMODIFY=1 ALLUSERS=1 ARPPRODUCTICON=Brenol.ico; do
  [ "$(property "$package" "${pair%%=*}")" = "${pair#*=}" ] || fail "the package's ${pair%%=*} is not ${pair#*=}"
done
(cd "$work" && msiinfo extract "$package" Icon.Brenol.ico >packaged.ico && cmp -s packaged.ico "$icon") ||
  fail "the package's icon Brenol.ico is not $icon"

# --- Installation into the default folder.
msiexec /i "$package" || fail "msiexec /i $(basename "$package") /qn: status $?"
installed_at installation "$default_folder" "$win32_bin/PlugKorvex2Brenol.dll"
wine reg query "HKCU\\Software\\Classes\\CLSID\\$class" >/dev/null 2>&1 && fail "the class is registered for the user"

# ostrel.exe alone in a folder: the plug-in it installs with is the installed one (it registers
# nothing), and the script is the Linux one.
mkdir -p "$work/elsewhere"
cp "$win32_bin/ostrel.exe" "$work/elsewhere/"
(cd "$work/elsewhere" && wine ./ostrel.exe install --out install.sql >install.out 2>&1) ||
  fail "ostrel.exe install with the installed plug-in: $(cat "$work/elsewhere/install.out")"
grep -q '^registered ' "$work/elsewhere/install.out" && fail "ostrel.exe registered a plug-in instead of using the installed one"
version=$(sed -n 's/.*journal: PlugKorvex2Brenol - Instalace OK - \([^ ]*\) - UNICODE.*/\1/p' "$work/elsewhere/install.out")
[ -n "$version" ] || fail "the installation with the installed plug-in did not finish: $(cat "$work/elsewhere/install.out")"
about_installed installation "$default_folder"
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
one_entry installation "$package" "$version" "$default_folder"
# The File table carries the version the installed plug-in reports, as a file version: major and
# minor in decimal, the year, the month and day as one number.
IFS=. read -r major minor year monthday <<<"$version"
file_version="$((16#$major)).$((16#$minor)).$year.$((10#$monthday))"
[ "$(rows "$package" File | cut -f5)" = "$file_version" ] ||
  fail "the File table gives the library the version '$(rows "$package" File | cut -f5)', not $file_version"

# --- Upgrades: the same release built again (another ProductCode) into the folder an
# administrator gives, then the next day's release and a repair, which find that folder themselves.
build_package() {  # OUTPUT LIBRARY_DIR PLUGIN_VERSION
  cmake -DWIXL="$wixl" -DMSIBUILD="$msibuild" -DSOURCE="$source/package/Brenol.wxs" -DLIBRARY_DIR="$2" \
        -DICON="$icon" -DOUTPUT="$1" -DPLUGIN_VERSION="$3" -P "$source/package/MsiPackage.cmake" >/dev/null ||
    fail "packaging $3 in $1"
}
build_package "$work/rebuilt.msi" "$win32_bin" "$version"
[ "$(property "$work/rebuilt.msi" ProductCode)" != "$(property "$package" ProductCode)" ] ||
  fail "a rebuild kept the ProductCode"
msiexec /i "$work/rebuilt.msi" "INSTALLDIR=$chosen_folder" || fail "msiexec /i of the rebuilt package into $chosen_folder: status $?"
one_entry "the rebuilt package" "$work/rebuilt.msi" "$version" "$chosen_folder"
installed_at "the rebuilt package" "$chosen_folder" "$win32_bin/PlugKorvex2Brenol.dll"

# The next day's release: a library whose version resource says so (its texts and numbers
# rewritten in a copy of this build's), packaged with that version.
newer_date=$(date -u -d "$year-${monthday:0:2}-${monthday:2:2} + 1 day" +%Y.%m%d)
newer="$major.$minor.$newer_date"
mkdir -p "$work/newer"
old=$version new=$newer perl -0777 -pe '
  sub utf16 { join "", map { "$_\0" } split //, shift }
  sub fixed { my @n = split /\./, shift; pack "VV", (hex($n[0]) << 16) | hex($n[1]), ($n[2] << 16) | $n[3] }
  my ($old, $new) = (utf16($ENV{old}), utf16($ENV{new}));
  s/\Q$old\E/$new/g or die "no version text\n";
  my ($fixed_old, $fixed_new) = (fixed($ENV{old}), fixed($ENV{new}));
  s/(\xBD\x04\xEF\xFE.{4})\Q$fixed_old$fixed_old\E/$1$fixed_new$fixed_new/s or die "no fixed version\n";
' "$win32_bin/PlugKorvex2Brenol.dll" >"$work/newer/PlugKorvex2Brenol.dll" || fail "the next release's library"
if cmake -DWIXL="$wixl" -DMSIBUILD="$msibuild" -DSOURCE="$source/package/Brenol.wxs" -DLIBRARY_DIR="$win32_bin" \
         -DICON="$icon" -DOUTPUT="$work/drifted.msi" -DPLUGIN_VERSION="$newer" -P "$source/package/MsiPackage.cmake" \
         >/dev/null 2>&1; then
  fail "a package of $newer took a library of $version"
fi
build_package "$work/newer.msi" "$work/newer" "$newer"
msiexec /i "$work/newer.msi" || fail "msiexec /i of $newer: status $?"
one_entry "the upgrade to $newer" "$work/newer.msi" "$newer" "$chosen_folder"
installed_at "the upgrade to $newer" "$chosen_folder" "$work/newer/PlugKorvex2Brenol.dll"
about_installed "the upgrade to $newer" "$chosen_folder"

# A repair puts back a library that went missing, where it was. (What msiexec /fa runs: Wine's
# msiexec does not take /f with a package.)
rm -f "$(unix_path "$chosen_folder")/PlugKorvex2Brenol.dll"
msiexec /i "$work/newer.msi" REINSTALL=ALL REINSTALLMODE=amus || fail "the repair of $newer: status $?"
one_entry "the repair" "$work/newer.msi" "$newer" "$chosen_folder"
installed_at "the repair" "$chosen_folder" "$work/newer/PlugKorvex2Brenol.dll"

# The older package leaves the newer release in place.
if msiexec /i "$package"; then
  fail "the older package replaced $newer"
elif ! grep -aq 'BRENOL_NEWER = {' "$work/msiexec.log"; then
  fail "the older package failed without finding the newer release: $(tr -d '\0' <"$work/msiexec.log" | tail -n 5)"
fi
one_entry "the older package refused" "$work/newer.msi" "$newer" "$chosen_folder"
installed_at "the older package refused" "$chosen_folder" "$work/newer/PlugKorvex2Brenol.dll"

# --- Uninstallation: no file, key or entry of the product. The Installer removes the folders of
# its Directory table (the chosen one, the maker's) when they are empty; folders above a chosen
# one it made on the way stay empty, as Windows Installer leaves them.
msiexec /x "$work/newer.msi" || fail "msiexec /x: status $?"
[ ! -e "$WINEPREFIX/drive_c/Program Files/Korvex" ] || fail "the maker's folder is left: $(find "$WINEPREFIX/drive_c/Program Files/Korvex")"
[ ! -e "$(unix_path "$chosen_folder")" ] || fail "the chosen folder is left: $(find "$(unix_path "$chosen_folder")")"
left=$(find "$WINEPREFIX/drive_c" \( -iname '*brenol*' -o -iname '*korvex*' \) -print; find "$WINEPREFIX/drive_c/windows/Installer" "$(unix_path 'C:\Programy firmy')" -type f 2>/dev/null)
[ -z "$left" ] || fail "files are left: $left"
export_classes "$work/classes-uninstalled"
diff -u --label before --label after "$work/classes-before" "$work/classes-uninstalled" || fail "the classes root is not as before"
[ -z "$(brenol_entries)" ] || fail "an Add/Remove Programs entry is left: $(brenol_entries)"
names=("$class" "$progid" Brenol Korvex PlugKorvex2Brenol "Sklad nářadí")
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
