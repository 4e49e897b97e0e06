#!/usr/bin/env bash
# The release built a second time, as a release is rebuilt to be compared, and signed as the
# company signs one (docs/windows.md):
#  - configured in a folder of its own (another path, another depth) with a throw-away code-signing
#    certificate made here (openssl: a CA and a certificate for code signing, PKCS#12 with a
#    password in a file), given through the environment; the compiler cache is off, so every
#    object is compiled again;
#  - the plug-in's library and the package come out signed (Authenticode, SHA-256) by that
#    certificate, which osslsigncode verifies against the CA; the password is nowhere in the
#    build's output or its folder;
#  - without the signature, the library is byte for byte the first build's, and so are the language
#    libraries; the package's tables are the first build's but for its ProductCode, which every
#    build makes anew (each build is a major upgrade of the last, a rebuild of the same release
#    included); its summary but for the package code, which Windows Installer requires of every
#    package that differs in anything (it caches packages by it), and the times it was written;
#  - configuring without a certificate says once that nothing is signed.
#
#   ReleaseBuild.sh SOURCE_DIR BUILD_DIR BUILD_TYPE LANGUAGE_TARGET...
#
# BUILD_DIR is the Windows build folder this one is compared with, built with BUILD_TYPE;
# LANGUAGE_TARGET are the targets of the language libraries. Every failed check is printed; the
# exit status is their number (0: all passed). The second build takes some minutes (the plug-in's
# library compiled from nothing on two cores).
set -uo pipefail
source=$(cd "$1" && pwd) first=$(cd "$2" && pwd) build_type=$3
shift 3
language_targets=("$@")
work=$(mktemp -d "$first/release-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
toolchain="$source/cmake/mingw-i686.cmake"

# --- A throw-away certificate authority and a code-signing certificate it issued, with the key in
# a PKCS#12 file whose password is in a file of its own.
certificates="$work/certificates"
mkdir -p "$certificates"
password="brenol-$(openssl rand -hex 12)"
printf '%s' "$password" >"$certificates/password"
(
  cd "$certificates" &&
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Brenol Test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" &&
  openssl req -newkey rsa:2048 -nodes -keyout signing.key -out signing.csr -subj "/CN=Korvex Test Signing/O=Korvex" &&
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >signing.ext &&
  openssl x509 -req -in signing.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out signing.pem -days 2 \
    -extfile signing.ext &&
  openssl pkcs12 -export -out signing.p12 -inkey signing.key -in signing.pem -passout file:password
) >"$work/openssl.log" 2>&1 || { fail "openssl could not make the certificate: $(cat "$work/openssl.log")"; exit "$failures"; }
rm -f "$certificates/signing.key" "$certificates/ca.key"

# --- Without a certificate: configuring says once that nothing is signed.
env -u BRENOL_SIGN_PKCS12 -u BRENOL_SIGN_PASSWORD_FILE -u BRENOL_SIGN_TIMESTAMP_URL \
  cmake -S "$source" -B "$work/unsigned" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBRENOL_TESTS=OFF \
  >"$work/unsigned.log" 2>&1 || fail "configuring without a certificate: $(tail -n 20 "$work/unsigned.log")"
[ "$(grep -c 'Not signing' "$work/unsigned.log")" = 1 ] ||
  fail "configuring without a certificate does not say once that nothing is signed: $(cat "$work/unsigned.log")"

# --- The second build: signed, in another folder, every object compiled again. (No time-stamp
# server: the test reaches no network.)
second="$work/again/build"
export CCACHE_DISABLE=1
env -u BRENOL_SIGN_TIMESTAMP_URL BRENOL_SIGN_PKCS12="$certificates/signing.p12" \
  BRENOL_SIGN_PASSWORD_FILE="$certificates/password" \
  cmake -S "$source" -B "$second" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE="$build_type" \
  >"$work/configure.log" 2>&1 || { fail "configuring: $(tail -n 20 "$work/configure.log")"; exit "$failures"; }
grep -q "Signing the plug-in's library and package with $certificates/signing.p12" "$work/configure.log" ||
  fail "configuring with a certificate does not say it signs: $(cat "$work/configure.log")"
cmake --build "$second" -j2 -v --target PlugKorvex2Brenol msi "${language_targets[@]}" >"$work/build.log" 2>&1 ||
  { fail "building: $(tail -n 30 "$work/build.log")"; exit "$failures"; }

# --- Signed by that certificate, SHA-256.
library="$second/bin/PlugKorvex2Brenol.dll" package="$second/PlugKorvex2Brenol.msi"
for file in "$library" "$package"; do
  osslsigncode verify -CAfile "$certificates/ca.pem" -in "$file" >"$work/verify.log" 2>&1 ||
    fail "osslsigncode verify $(basename "$file"): $(cat "$work/verify.log")"
  grep -q 'Signature verification: ok' "$work/verify.log" || fail "$(basename "$file") is not signed: $(cat "$work/verify.log")"
  grep -q 'Message digest algorithm *: SHA256' "$work/verify.log" || fail "$(basename "$file") is not signed with SHA-256"
  grep -q 'Subject: /CN=Korvex Test Signing/O=Korvex' "$work/verify.log" ||
    fail "$(basename "$file") is not signed by the given certificate: $(cat "$work/verify.log")"
done
# The password is in its file and nowhere else: not in what the build printed, not in its folder.
if grep -rlF -- "$password" "$work/configure.log" "$work/build.log" "$second" "$work/again"; then
  fail "the certificate's password is written in the files above"
fi

# --- The same bytes as the first build, the signatures aside (removing one gives the file back as
# it was before signing).
unsigned() {  # FILE OUTPUT: FILE without its signature, or FILE itself when it has none
  osslsigncode remove-signature -in "$1" -out "$2" >/dev/null 2>&1 || cp "$1" "$2"
}
unsigned "$library" "$work/second.dll"
unsigned "$first/bin/PlugKorvex2Brenol.dll" "$work/first.dll"
cmp "$work/first.dll" "$work/second.dll" || fail "the plug-in's library differs from the first build's"
compared=0
for language in "$first"/bin/PlugKorvex2BrenolLng*.DLL; do
  [ -e "$language" ] || continue
  cmp "$language" "$second/bin/$(basename "$language")" || fail "$(basename "$language") differs from the first build's"
  compared=$((compared + 1))
done
[ "$compared" -gt 0 ] || fail "no language library was compared"

# The package's tables, each exported with its streams (msiinfo writes those into a folder named
# after the table), the ProductCode aside, and the summary without the package code and the times
# it was written. The library's size is the signed file's in a signed package: it must be the
# size of the library shipped, and is compared as that.
tables() {  # PACKAGE LIBRARY FOLDER
  local size
  size=$(stat -c %s "$2")
  mkdir -p "$3"
  (cd "$3" && msiinfo tables "$1" | tr -d '\r' | sort | while read -r table; do
     msiinfo export "$1" "$table" | tr -d '\r' | grep -av $'^ProductCode\t' >"$table.idt"
   done)
  awk -F '\t' -v OFS='\t' -v size="$size" '$1 == "PluginLibrary" { $4 = $4 == size ? "<the library shipped>" : $4 } 1' \
    "$3/File.idt" >"$3/File.sized" && mv "$3/File.sized" "$3/File.idt"
  grep -av $'^\(9\|12\|13\)\t' "$3/_SummaryInformation.idt" >"$3/summary" && mv "$3/summary" "$3/_SummaryInformation.idt"
}
tables "$first/PlugKorvex2Brenol.msi" "$first/bin/PlugKorvex2Brenol.dll" "$work/tables-first"
tables "$package" "$library" "$work/tables-second"
diff -r "$work/tables-first" "$work/tables-second" || fail "the package's tables differ from the first build's"
[ -s "$work/tables-first/File.idt" ] || fail "no table was compared"

echo "$failures check(s) failed"
exit "$failures"
