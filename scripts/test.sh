#!/usr/bin/env bash
# The whole test suite, as CI runs it: installs what is missing, then builds and runs every test
# three times: plainly, under AddressSanitizer + UndefinedBehaviorSanitizer, and as the 32-bit
# Windows build under Wine (in a 32-bit prefix inside build/win32, with a virtual X display); and
# builds the fuzzing programs with clang and runs each for a few seconds (docs/fuzzing.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --fuzz --windows

jobs=$(nproc)
# Compiler cache keyed relative to this checkout, so a fresh clone elsewhere reuses earlier builds.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
run_suite() {  # name, extra cmake options...
  local dir=build/$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300
}

echo "== plain build"
run_suite test -DCMAKE_BUILD_TYPE=Debug
echo "== fuzzing build (clang, libFuzzer): each target a few seconds on its seeds"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENOL_FUZZ=ON -DBRENOL_SANITIZE=ON -DBRENOL_TESTS=OFF -DBRENOL_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target fuzzers
ctest --test-dir build/fuzz --output-on-failure -j"$jobs" --timeout 300
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite asan -DCMAKE_BUILD_TYPE=Debug -DBRENOL_SANITIZE=ON -DBRENOL_BENCH=OFF
echo "== Windows build under Wine"
# The Windows programs run under Wine (scripts/wine-run.sh, CTest's emulator for this build, keeps
# a 32-bit prefix in build/win32/wine) on a virtual X display of their own with a window manager,
# as a desk has (scripts/desktop.sh); the prefix's Wine server ends with the suite.
# It also runs the same commands through this build's ostrel.exe and the plain build's ostrel and
# compares their output (windows_equals_linux), and installs, upgrades and removes the build's
# Windows Installer package in a prefix of its own (msi_package).
cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DBRENOL_LINUX_BUILD="$PWD/build/test" >/dev/null
cmake --build build/win32 -j"$jobs"
trap 'WINEPREFIX="$PWD/build/win32/wine" wineserver -k 2>/dev/null || true' EXIT
scripts/desktop.sh ctest --test-dir build/win32 --output-on-failure -j"$jobs" --timeout 600
