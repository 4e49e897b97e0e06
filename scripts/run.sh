#!/usr/bin/env bash
# The main job: builds the plug-in and the substitute host, then runs the ostrel program with the
# given arguments. Without arguments: the unattended installation on the embedded empty database
# ("ostrel install"), its script written to build/release/install.sql. Either way the class
# registry is the one inside the build, build/release/registry (unless OSTREL_REGISTRY names
# another), so that "scripts/run.sh ARGS" finds the plug-in the main job registered.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENOL_TESTS=OFF -DBRENOL_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" >&2
export OSTREL_REGISTRY="${OSTREL_REGISTRY:-$PWD/build/release/registry}"
if [ "$#" -eq 0 ]; then
  set -- install --out build/release/install.sql
fi
exec build/release/bin/ostrel "$@"
